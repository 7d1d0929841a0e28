#pragma once
// A sound as mono samples in -1..1 at its own sample rate; the mixer resamples it on the fly.
// A clip the game makes itself may be deferred: its length is known at once and its samples are
// made the first time anything reads them (a run without a sound device only times its voices,
// so most of its clips are never made).
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace wl {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // a deferred clip's stay empty: read sound()

    AudioClip() = default;
    // `frames` samples that `make` returns when they are first read; `make` must return exactly
    // that many.
    AudioClip(std::string clipName, int rate, size_t frames, std::function<std::vector<float>()> make)
        : name(std::move(clipName)), sampleRate(rate), frames_(frames), make_(std::move(make)) {}
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The length in samples, known without making a deferred clip.
    size_t frames() const { return make_ ? frames_ : samples.size(); }
    // The samples, made now if the clip was deferred and nothing read them yet (thread-safe).
    const std::vector<float>& sound() const {
        if (!make_) return samples;
        std::call_once(made_, [this] {
            madeSamples_ = make_();
            madeSamples_.resize(frames_);  // never read past what the mixer was told
        });
        return madeSamples_;
    }
    bool deferred() const { return bool(make_); }
    double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0; }

  private:
    size_t frames_ = 0;
    std::function<std::vector<float>()> make_;
    mutable std::once_flag made_;
    mutable std::vector<float> madeSamples_;
};
using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace wl
