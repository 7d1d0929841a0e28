#pragma once
// Small building blocks for synthesised sounds: a seeded noise source, a retunable second-order
// filter (the usual cookbook forms), and levelling helpers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace wl::dsp {

inline constexpr double kTau = 6.283185307179586;

struct Noise {
    uint64_t s;
    explicit Noise(uint64_t seed) : s(seed ? seed : 1) {}
    // Uniform in [-1, 1).
    float next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return float(double(s >> 11) / double(1ull << 53) * 2 - 1);
    }
    float uniform() { return next() * 0.5f + 0.5f; }
};

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    float run(float x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return float(y);
    }
    void set(double nb0, double nb1, double nb2, double na0, double na1, double na2) {
        b0 = nb0 / na0, b1 = nb1 / na0, b2 = nb2 / na0, a1 = na1 / na0, a2 = na2 / na0;
    }
    void lowpass(double f, double q, double rate) {
        double w = kTau * std::min(f, rate * 0.45) / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
        set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
    }
    void highpass(double f, double q, double rate) {
        double w = kTau * std::min(f, rate * 0.45) / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
        set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
    }
    // Peak gain 1 at f.
    void bandpass(double f, double q, double rate) {
        double w = kTau * std::min(f, rate * 0.45) / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
        set(a, 0, -a, 1 + a, -2 * c, 1 - a);
    }
};

inline void normalize(std::vector<float>& v, float peak) {
    float m = 0;
    for (float x : v) m = std::max(m, std::fabs(x));
    if (m > 1e-9f)
        for (float& x : v) x *= peak / m;
}

inline float softClip(float x, float drive) {
    return float(std::tanh(x * drive) / std::tanh(drive));
}

// Levels the sound, saturates it (louder body, tamed peaks; more drive is more grit) and sets its peak.
inline void shape(std::vector<float>& v, float drive, float peak) {
    normalize(v, 1);
    for (float& x : v) x = softClip(x, drive);
    normalize(v, peak);
}

}  // namespace wl::dsp
