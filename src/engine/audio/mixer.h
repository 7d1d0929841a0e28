#pragma once
// Our own small mixer: a fixed number of voices, each a clip read at its own rate (pitch, by
// linear interpolation) with a volume, mute and loop; a master volume; a soft limiter on the sum.
// Volume changes and stops are ramped over a few milliseconds so nothing clicks. When every voice
// is busy a new sound takes the least important one (the highest priority number, the oldest
// among equals) if that is no more important than itself, and is dropped otherwise.
// Thread-safe: the device's thread mixes while the game's thread starts and changes voices.
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace wl {

class Mixer {
  public:
    using VoiceId = uint64_t;  // 0: no voice
    struct Params {
        float pitch = 1, volume = 1;
        bool mute = false, loop = false;
        int priority = 128;
        bool operator==(const Params&) const = default;
    };

    explicit Mixer(int sampleRate = 44100, int maxVoices = 32);

    VoiceId play(ClipPtr clip, const Params& p);
    void set(VoiceId id, const Params& p);
    void stop(VoiceId id);
    void stopAll();
    bool playing(VoiceId id) const;
    // Seconds of the clip played so far.
    double position(VoiceId id) const;
    int activeVoices() const;
    void setMasterVolume(float v);
    float masterVolume() const;
    int sampleRate() const { return rate_; }
    int maxVoices() const { return int(voices_.size()); }

    // Writes `frames` frames of `channels` interleaved channels (the same signal in each).
    void mix(float* out, int frames, int channels = 1);
    // Moves every voice on by `frames` as mix() does (the same advance: gains, positions, ends)
    // without working out the sound: without a device nobody hears it.
    void skip(int frames);
    // Takes over the voices and levels of `o` as they stand (to mix later what skip() passed over).
    void copyFrom(const Mixer& o);

  private:
    struct Voice {
        VoiceId id = 0;
        ClipPtr clip;
        double pos = 0;  // in clip samples
        Params p;
        float gain = 0;  // the gain reached, ramping towards the target
        bool stopping = false;
        uint64_t started = 0;
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    float target(const Voice& v) const;
    // The start of a block, mixed or skipped: returns the gain change per frame.
    float beginBlock();
    // Moves one voice on by `frames` frames: gain ramp, position, loop and end. Mixing and skipping
    // share it so a headless run's voices end on the same frames as a device's; with kSound the
    // voice's samples are also added into `acc`.
    template <bool kSound>
    void advance(Voice& v, int frames, float step, float* acc);

    mutable std::mutex m_;
    int rate_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    uint64_t clock_ = 0;
    float master_ = 1, masterNow_ = 1;
    std::vector<float> scratch_;
};

}  // namespace wl
