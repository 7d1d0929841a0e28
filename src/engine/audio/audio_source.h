#pragma once
// A sound source on an object: clip, pitch, volume, mute, priority (0 highest .. 256 lowest), loop.
// play() restarts the source's own voice; playOnce() starts an extra overlapping voice.
// The mixer (or the null backend in headless runs) carries the requests out.
#include <cstdint>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class AudioSource : public Component {
    WL_COMPONENT(AudioSource)
public:
    AudioSource() { wantHooks(0); }
    ClipRef clip;
    float pitch = 1;
    float volume = 1;
    bool mute = false;
    int priority = 128;
    bool loop = false;
    bool playOnCreate = false;
    int createOrder() const override { return -1; }

    void play() { ++playRequests_; lastPlayed_ = clip; playing_ = true; }
    void playOnce(const ClipRef& c) { ++oneShots_; lastOneShot_ = c; }
    void stop() { playing_ = false; ++stops_; }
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

    static void describe(Describer<AudioSource>& d) {
        d.field("clip", &AudioSource::clip)
            .field("pitch", &AudioSource::pitch)
            .field("volume", &AudioSource::volume)
            .field("mute", &AudioSource::mute)
            .field("priority", &AudioSource::priority)
            .field("loop", &AudioSource::loop)
            .field("playOnCreate", &AudioSource::playOnCreate);
    }

private:
    uint32_t playRequests_ = 0, oneShots_ = 0, stops_ = 0;
    ClipRef lastPlayed_, lastOneShot_;
    bool playing_ = false;
};

}  // namespace wl
