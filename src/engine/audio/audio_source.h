#pragma once
// A sound source on an object: clip, pitch, volume, mute, priority (0 highest .. 256 lowest), loop.
// play() restarts the source's own voice; playOnce() starts an extra overlapping voice.
// The audio system (a mixer on a device, or the same mixer without one in headless runs) carries the
// requests out once a frame; while the source's object is inactive its requests are dropped.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class AudioSource : public Component {
    WL_COMPONENT(AudioSource)
  public:
    AudioSource() {
        wantHooks(0);
        wantEvents(0);
    }
    ClipRef clip;
    float pitch = 1;
    float volume = 1;
    bool mute = false;
    int priority = 128;
    bool loop = false;
    bool playOnCreate = false;
    int createOrder() const override { return -1; }

    void play() {
        ++playRequests_;
        lastPlayed_ = clip;
        playing_ = true;
    }
    void playOnce(const ClipRef& c) { playOnce(c, 1); }
    // `volumeScale` and `pitchScale` stay with this voice: the source's own volume and pitch go on
    // applying on top of them.
    void playOnce(const ClipRef& c, float volumeScale, float pitchScale = 1) {
        ++oneShots_;
        lastOneShot_ = c;
        // Bounded: without an audio system nobody takes them.
        if (pending_.size() >= 8) pending_.erase(pending_.begin());
        pending_.push_back({c, volumeScale, pitchScale});
    }
    void stop() {
        playing_ = false;
        ++stops_;
    }
    bool isPlaying() const { return playing_; }
    void onCreate() override {
        if (playOnCreate) play();
    }

    // Counters and last requests, read by the mixer (and by tests).
    uint32_t playRequests() const { return playRequests_; }
    uint32_t oneShots() const { return oneShots_; }
    uint32_t stops() const { return stops_; }
    const ClipRef& lastPlayed() const { return lastPlayed_; }
    const ClipRef& lastOneShot() const { return lastOneShot_; }
    void setPlaying(bool p) { playing_ = p; }  // the mixer says when a voice has ended

    struct OneShot {
        ClipRef clip;
        float volumeScale = 1, pitchScale = 1;
    };
    // The one-shots asked for since the last call, oldest first.
    std::vector<OneShot> takeOneShots() { return std::exchange(pending_, {}); }

    void Play() { play(); }
    void Stop() { stop(); }
    static void describe(Describer<AudioSource>& d) {
        d.field("clip", &AudioSource::clip)
            .field("pitch", &AudioSource::pitch)
            .field("volume", &AudioSource::volume)
            .field("mute", &AudioSource::mute)
            .field("priority", &AudioSource::priority)
            .field("loop", &AudioSource::loop)
            .field("playOnCreate", &AudioSource::playOnCreate);
        d.method("Play", &AudioSource::Play).method("Stop", &AudioSource::Stop);
    }

  private:
    uint32_t playRequests_ = 0, oneShots_ = 0, stops_ = 0;
    ClipRef lastPlayed_, lastOneShot_;
    bool playing_ = false;
    std::vector<OneShot> pending_;
};

}  // namespace wl
