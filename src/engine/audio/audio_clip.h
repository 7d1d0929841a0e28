#pragma once
// A sound as mono samples in -1..1 at its own sample rate; the mixer resamples it on the fly.
#include <memory>
#include <string>
#include <vector>

namespace wl {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }
};
using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace wl
