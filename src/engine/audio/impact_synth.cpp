#include "engine/audio/impact_synth.h"

#include <cmath>
#include <cstdint>

#include "engine/audio/synth_dsp.h"

namespace wl {

namespace {

using namespace dsp;

// A struck body: a low thump whose pitch falls, a burst of noise (the crunch) and the ringing modes
// of the shell it is made of; a light frame also rattles (a few ticks, each quieter, closer
// together). Each take moves the modes a little and draws its own noise.
struct Slam {
    double seconds = 0.5;
    double thumpHz = 60, thumpGain = 1, thumpDecay = 0.08;
    double crunchGain = 1, crunchCut = 2500, crunchDecay = 0.03;
    struct Mode {
        double hz, decay, gain;
    };
    std::vector<Mode> modes;
    int rattles = 0;  // ticks after the hit
    double rattleGap = 0.03, rattleGain = 0;
    double drive = 1.5;
    uint64_t seed = 1;
};

std::vector<float> render(int rate, const Slam& s) {
    const size_t len = size_t(s.seconds * rate);
    std::vector<float> out(len);
    Noise n(s.seed);
    Biquad crunch;
    crunch.lowpass(s.crunchCut, 0.8, rate);
    std::vector<Biquad> ring(s.modes.size());
    std::vector<double> ringGain(s.modes.size());
    for (size_t m = 0; m < ring.size(); ++m) {
        // Each take's modes sit a little apart (a dent here, a loose panel there).
        const double hz = s.modes[m].hz * (0.96 + 0.08 * n.uniform());
        // A narrow band rings for about `decay` seconds.
        ring[m].bandpass(hz, std::max(2.0, kTau * hz * s.modes[m].decay / 6.9), rate);
        ringGain[m] = s.modes[m].gain;
    }
    std::vector<size_t> ticks;
    double at = 0.02 + 0.01 * n.uniform();
    for (int k = 0; k < s.rattles; ++k) {
        ticks.push_back(size_t(at * rate));
        at += s.rattleGap * (0.7 + 0.6 * n.uniform()) * std::pow(0.85, k);
    }
    const double thumpHz = s.thumpHz * (0.95 + 0.1 * n.uniform());
    double ph = 0;
    size_t next = 0;
    double tickEnv = 0;
    for (size_t i = 0; i < len; ++i) {
        const double t = double(i) / rate;
        const float w = n.next();
        ph += kTau * thumpHz * (1 + 0.8 * std::exp(-t / 0.025)) / rate;
        const double thump =
            std::sin(ph) * std::exp(-t / s.thumpDecay) * std::min(1.0, t / 0.0008) * s.thumpGain;
        const double burst = crunch.run(w) * std::exp(-t / s.crunchDecay) * s.crunchGain;
        if (next < ticks.size() && i == ticks[next]) tickEnv = std::pow(0.75, double(next++)) * s.rattleGain;
        tickEnv *= std::exp(-1.0 / (0.004 * rate));
        // The shell is struck by the crunch and by each rattle.
        const float excite = float(burst * 0.5 + w * tickEnv * 3);
        double rung = 0;
        for (size_t m = 0; m < ring.size(); ++m) rung += ring[m].run(excite) * ringGain[m] * 4;
        out[i] = float(thump + burst * 0.6 + rung);
    }
    shape(out, float(s.drive), 0.9f);
    // No click at either end.
    const size_t in = std::min(len, size_t(0.0004 * rate)), tail = std::min(len, size_t(0.06 * rate));
    for (size_t i = 0; i < in; ++i) out[i] *= float(i) / float(in);
    for (size_t i = 0; i < tail; ++i) out[len - 1 - i] *= float(i) / float(tail);
    return out;
}

// Each vehicle's shell, the name its takes are numbered after and the first take's noise seed.
struct Kind {
    std::string_view prefix;
    uint64_t seed;
    Slam slam;
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> k = {
        {"slamCar", 101,
         {.seconds = 0.55, .thumpHz = 62, .thumpGain = 1.0, .thumpDecay = 0.09, .crunchGain = 1.4,
          .crunchCut = 3800, .crunchDecay = 0.045,
          .modes = {{190, 0.09, 0.5}, {430, 0.07, 0.45}, {780, 0.05, 0.35}, {1320, 0.035, 0.25}}, .drive = 1.8}},
        {"slamBike", 201,
         {.seconds = 0.4, .thumpHz = 180, .thumpGain = 0.08, .thumpDecay = 0.015, .crunchGain = 0.5,
          .crunchCut = 7000, .crunchDecay = 0.006, .modes = {{1900, 0.04, 0.5}, {3100, 0.03, 0.4}, {4600, 0.02, 0.3}},
          .rattles = 6, .rattleGap = 0.032, .rattleGain = 0.8, .drive = 1.2}},
        {"slamRocket", 301,
         {.seconds = 0.8, .thumpHz = 58, .thumpGain = 0.8, .thumpDecay = 0.08, .crunchGain = 0.8,
          .crunchCut = 3000, .crunchDecay = 0.025, .modes = {{310, 0.3, 0.7}, {655, 0.22, 0.5}, {1530, 0.12, 0.3}},
          .drive = 1.4}},
        {"slamTank", 401,
         {.seconds = 0.9, .thumpHz = 42, .thumpGain = 1.3, .thumpDecay = 0.14, .crunchGain = 0.9,
          .crunchCut = 2200, .crunchDecay = 0.02,
          .modes = {{230, 0.35, 0.6}, {545, 0.28, 0.55}, {1210, 0.2, 0.45}, {2350, 0.12, 0.3}}, .drive = 2.0}},
        {"slamQuad", 501,
         {.seconds = 0.45, .thumpHz = 85, .thumpGain = 1.0, .thumpDecay = 0.06, .crunchGain = 1.0,
          .crunchCut = 2600, .crunchDecay = 0.02, .modes = {{360, 0.04, 0.5}, {920, 0.03, 0.35}}, .rattles = 3,
          .rattleGap = 0.045, .rattleGain = 0.4, .drive = 1.6}},
        {"slamGyro", 601,
         {.seconds = 0.5, .thumpHz = 95, .thumpGain = 0.5, .thumpDecay = 0.04, .crunchGain = 0.7,
          .crunchCut = 5000, .crunchDecay = 0.012, .modes = {{620, 0.1, 0.5}, {1430, 0.08, 0.45}, {2900, 0.05, 0.3}},
          .rattles = 4, .rattleGap = 0.04, .rattleGain = 0.5, .drive = 1.4}},
    };
    return k;
}

// The recipe for `name`; false for another name.
bool slamFor(std::string_view name, Slam& s) {
    for (const Kind& k : kinds()) {
        if (name.size() != k.prefix.size() + 1 || name.substr(0, k.prefix.size()) != k.prefix) continue;
        const char take = name.back();
        if (take < '1' || take > '3') return false;
        s = k.slam;
        s.seed = k.seed + uint64_t(take - '1') * 17;
        return true;
    }
    return false;
}

}  // namespace

const std::vector<std::string>& impactClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const Kind& k : kinds())
            for (int take = 1; take <= 3; ++take) v.push_back(std::string(k.prefix) + char('0' + take));
        return v;
    }();
    return names;
}

size_t impactClipFrames(std::string_view name, int rate) {
    if (rate < 8000) rate = 8000;
    Slam s;
    return slamFor(name, s) ? size_t(s.seconds * rate) : 0;
}

ClipPtr synthesizeImpactClip(std::string_view name, int rate) {
    if (rate < 8000) rate = 8000;
    Slam s;
    if (!slamFor(name, s)) return nullptr;
    auto c = std::make_shared<AudioClip>();
    c->name = std::string(name);
    c->sampleRate = rate;
    c->samples = render(rate, s);
    return c;
}

}  // namespace wl
