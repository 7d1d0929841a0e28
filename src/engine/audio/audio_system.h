#pragma once
// Carries out what the scenes' audio sources ask for: once a frame it reads every audio source of
// the active scene and of the objects kept across loads, starts, restarts and stops their voices,
// keeps each voice's pitch, volume and mute in step with its source, applies the master volume, and
// tells a source when its sound has ended.
//
// With a device the mixer feeds SDL's audio thread. Without one (headless runs, tests, a machine
// without sound) the same mixer is run by the frame time, so voices start, last and end exactly
// as they would be heard.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/handle.h"

namespace wl {

class AudioSource;
class ClipLibrary;
class Scene;
class SceneManager;
struct Services;

class AudioSystem {
  public:
    // With `wantDevice` it opens the default SDL audio device and falls back to no device when that
    // fails (the reason is in deviceError()).
    static std::unique_ptr<AudioSystem> create(bool wantDevice, int maxVoices = 32);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void update(SceneManager& scenes);
    // Without a device: how long the frame took, in real seconds (update uses the services' real
    // frame time; tests may drive it themselves with update(scenes, seconds)).
    void update(SceneManager& scenes, double realSeconds);

    bool hasDevice() const { return device_ != 0; }
    const std::string& deviceError() const { return deviceError_; }
    Mixer& mixer() { return *mixer_; }
    // Without a device: the loudest output sample of the last update (worked out when asked: a
    // headless run moves its voices on without mixing what nobody hears).
    float lastPeak() const;
    // The voice playing for a source's play(), or 0.
    Mixer::VoiceId voiceOf(const AudioSource* s) const;
    size_t oneShotVoices(const AudioSource* s) const;

  private:
    static constexpr int kBlock = 4096;  // frames mixed at a time
    AudioSystem() = default;
    struct State {
        Ref<AudioSource> ref;
        uint32_t plays = 0, stops = 0;
        Mixer::VoiceId main = 0;
        struct Shot {
            Mixer::VoiceId id;
            float volumeScale, pitchScale;  // kept: the source's settings apply on top of them
        };
        std::vector<Shot> shots;
        bool seen = false;
        // What the voices were last given: a setting handed on again changes nothing.
        Mixer::Params mainSent, shotsSent;
        bool shotsFresh = false;
    };
    ClipLibrary& library(Services& s);
    void updateSource(AudioSource& src, State& st, ClipLibrary& lib, Services& s);
    void advance(double seconds);
    static void callback(void* user, unsigned char* stream, int len);

    std::unique_ptr<Mixer> mixer_;
    uint32_t device_ = 0;
    int channels_ = 2;
    std::string deviceError_;
    std::shared_ptr<ClipLibrary> ownLibrary_;
    std::unordered_map<const AudioSource*, State> states_;
    std::vector<AudioSource*> sources_;  // this frame's, kept to spare the allocation
    double carry_ = 0;
    mutable float peak_ = 0;
    mutable bool peakKnown_ = true;
    mutable std::unique_ptr<Mixer> lastBlock_;  // the voices as the last update found them
    mutable std::vector<float> peakBuffer_;
    int lastFrames_ = 0;
    std::vector<std::string> warned_;
};

}  // namespace wl
