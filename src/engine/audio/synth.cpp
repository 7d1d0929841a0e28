#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/audio/synth_dsp.h"

namespace wl {

namespace {

using dsp::Biquad;
using dsp::kTau;
using dsp::Noise;
using dsp::normalize;
using dsp::shape;
using dsp::softClip;

// Short fades at both ends so a clip never starts or stops with a click.
void fadeEnds(std::vector<float>& v, int rate, double inSec = 0.002, double outSec = 0.01) {
    size_t in = std::min(v.size(), size_t(inSec * rate)), out = std::min(v.size(), size_t(outSec * rate));
    for (size_t i = 0; i < in; ++i) v[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i) v[v.size() - 1 - i] *= float(i) / float(out);
}

// Two cylinders firing unevenly through the resonances of an exhaust. The firing pattern repeats
// exactly every loop and the filters have long settled by the last of three rendered loops, so
// the kept loop joins itself without a seam.
constexpr double kEngineHz = 60;
constexpr int kEngineCycles = 30;  // half a second at 60 Hz

int engineLoopFrames(int rate) {
    return int(std::lround(rate / kEngineHz)) * kEngineCycles;
}

std::vector<float> engine(int rate) {
    const int cycles = kEngineCycles;
    const int period = int(std::lround(rate / kEngineHz));
    const int loopLen = engineLoopFrames(rate);
    Noise n(7);
    std::vector<float> amp(cycles * 2);
    for (auto& a : amp) a = 0.85f + 0.3f * n.uniform();
    std::vector<float> out(size_t(loopLen) * 3);
    Biquad body, bark, hiss, rasp;
    body.bandpass(130, 1.8, rate);
    bark.bandpass(470, 3.5, rate);
    hiss.bandpass(1600, 2.0, rate);
    rasp.lowpass(2500, 0.7, rate);
    Noise noise(99);
    float noiseEnv = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        int inLoop = int(i % size_t(loopLen));
        int cycle = inLoop / period, t = inLoop % period;
        float imp = 0;
        if (t == 0) imp = amp[size_t(cycle) * 2];
        if (t == int(period * 0.52)) imp = amp[size_t(cycle) * 2 + 1] * 0.8f;
        if (imp > 0) noiseEnv = imp;
        noiseEnv *= float(std::exp(-1.0 / (0.006 * rate)));
        float r = rasp.run(noise.next()) * noiseEnv;
        float x = imp * 40;
        out[i] = body.run(x) * 1.0f + bark.run(x) * 0.55f + hiss.run(x + r * 8) * 0.12f + r * 0.25f;
    }
    std::vector<float> loop(out.end() - loopLen, out.end());
    shape(loop, 1.4f, 0.8f);
    return loop;
}

struct Vowel {
    float f1, f2, f3;
};

// A shout: a glottal pulse train with a rising then falling pitch, vibrato and a little breath,
// shaped by three formant resonances that may glide from one vowel to another.
std::vector<float> cry(int rate, float f0, Vowel from, Vowel to, double dur, uint64_t seed) {
    size_t len = size_t(dur * rate);
    std::vector<float> out(len);
    Noise n(seed), breathN(seed * 31 + 5);
    Biquad r1, r2, r3, breathBp;
    double phase = 0, drift = 0;
    float prevG = 0;
    for (size_t i = 0; i < len; ++i) {
        double t = double(i) / rate, u = t / dur;
        if (i % 64 == 0) {
            Vowel v{from.f1 + (to.f1 - from.f1) * float(u), from.f2 + (to.f2 - from.f2) * float(u),
                    from.f3 + (to.f3 - from.f3) * float(u)};
            r1.bandpass(v.f1, 6, rate);
            r2.bandpass(v.f2, 9, rate);
            r3.bandpass(v.f3, 12, rate);
            breathBp.bandpass(v.f2, 2, rate);
            drift += n.next() * 0.004;
            drift *= 0.97;
        }
        // Up quickly, a strained hold, then a fall as breath runs out.
        double contour = 1 + 0.22 * (1 - std::exp(-t / 0.06)) - 0.28 * u * u;
        double vib = 1 + 0.028 * std::sin(kTau * 5.6 * t) * std::min(1.0, t / 0.15);
        double f = f0 * contour * vib * (1 + drift);
        phase += f / rate;
        phase -= std::floor(phase);
        // Rosenberg pulse: open for 60 % of the period, then a quick close; its slope radiates.
        double g = phase < 0.6 ? 0.5 * (1 - std::cos(kTau * 0.5 * phase / 0.6))
                               : std::cos(kTau * 0.25 * (phase - 0.6) / 0.4);
        float dg = float(g) - prevG;
        prevG = float(g);
        float src = dg * 20 + breathN.next() * 0.06f;
        float y = r1.run(src) * 1.0f + r2.run(src) * 0.85f + r3.run(src) * 0.45f +
                  breathBp.run(breathN.next()) * 0.04f;
        double env = std::min(1.0, t / 0.025) * (u < 0.62 ? 1.0 : std::exp(-(u - 0.62) / 0.12));
        out[i] = float(y * env);
    }
    shape(out, 1.2f, 0.85f);
    fadeEnds(out, rate, 0.003, 0.03);
    return out;
}

// A low sweep for the blast, noise whose brightness falls away into a long rumble, and crackle.
std::vector<float> explosion(int rate, double dur) {
    size_t len = size_t(dur * rate);
    std::vector<float> out(len);
    Noise n(1234), crackN(777);
    Biquad lp, lp2, crackBp, rumble;
    crackBp.bandpass(1800, 1.5, rate);
    rumble.lowpass(180, 0.8, rate);
    double ph = 0;
    for (size_t i = 0; i < len; ++i) {
        double t = double(i) / rate;
        if (i % 32 == 0) {
            double cut = 250 + 4200 * std::exp(-t / 0.25);
            lp.lowpass(cut, 0.7, rate);
            lp2.lowpass(cut * 0.8, 0.7, rate);
        }
        double f = 32 + 58 * std::exp(-t / 0.18);
        ph += kTau * f / rate;
        double boom = (std::sin(ph) + 0.3 * std::sin(2 * ph)) * std::exp(-t / 0.5) * std::min(1.0, t / 0.004);
        float w = n.next();
        double noiseEnv = std::min(1.0, t / 0.003) * (0.75 * std::exp(-t / 0.35) + 0.25 * std::exp(-t / 1.1));
        double body = lp2.run(lp.run(w)) * noiseEnv * 1.6;
        double low = rumble.run(w) * std::exp(-t / 0.9) * 2.5;
        double crackle = 0;
        if (crackN.uniform() < 0.02 * std::exp(-t / 0.5)) crackle = crackN.next() * 6;
        crackle = crackBp.run(float(crackle)) * std::exp(-t / 0.7);
        double snap = t < 0.012 ? w * (1 - t / 0.012) : 0;
        out[i] = float(boom * 0.9 + body + low + crackle * 0.35 + snap * 0.6);
    }
    shape(out, 1.5f, 0.95f);
    fadeEnds(out, rate, 0.0005, 0.2);
    return out;
}

std::vector<float> thud(int rate, double dur) {
    size_t len = size_t(dur * rate);
    std::vector<float> out(len);
    Noise n(42);
    Biquad lp;
    lp.lowpass(650, 0.9, rate);
    double ph = 0;
    for (size_t i = 0; i < len; ++i) {
        double t = double(i) / rate;
        ph += kTau * (45 + 55 * std::exp(-t / 0.03)) / rate;
        double body = std::sin(ph) * std::exp(-t / 0.075);
        double knock = lp.run(n.next()) * std::exp(-t / 0.025) * 2.5;
        out[i] = float(body + knock);
    }
    shape(out, 1.3f, 0.9f);
    fadeEnds(out, rate, 0.0005, 0.05);
    return out;
}

std::vector<float> click(int rate, double dur) {
    size_t len = size_t(dur * rate);
    std::vector<float> out(len);
    Noise n(5);
    Biquad hp;
    hp.highpass(3000, 0.7, rate);
    for (size_t i = 0; i < len; ++i) {
        double t = double(i) / rate;
        double tick = hp.run(n.next()) * std::exp(-t / 0.0015);
        double tone = std::sin(kTau * 2100 * t) * std::exp(-t / 0.004) +
                      0.5 * std::sin(kTau * 1150 * t) * std::exp(-t / 0.009);
        out[i] = float(tick * 0.6 + tone);
    }
    normalize(out, 0.55f);
    fadeEnds(out, rate, 0.0003, 0.01);
    return out;
}

std::vector<float> shot(int rate, double dur) {
    size_t len = size_t(dur * rate);
    std::vector<float> dry(len), out(len);
    Noise n(2024);
    Biquad hp, lp, tailLp;
    hp.highpass(900, 0.7, rate);
    lp.lowpass(1400, 0.7, rate);
    tailLp.lowpass(650, 0.7, rate);
    double ph = 0;
    for (size_t i = 0; i < len; ++i) {
        double t = double(i) / rate;
        float w = n.next();
        double crack = hp.run(w) * std::exp(-t / 0.01) * 2.2;
        double body = lp.run(w) * std::exp(-t / 0.055) * 1.6;
        ph += kTau * (60 + 90 * std::exp(-t / 0.02)) / rate;
        double thump = std::sin(ph) * std::exp(-t / 0.045) * std::min(1.0, t / 0.001);
        double tail = tailLp.run(w) * std::exp(-t / 0.22) * 0.45;
        dry[i] = float(crack + body + thump + tail);
    }
    // Two early echoes, as off nearby walls.
    size_t d1 = size_t(0.037 * rate), d2 = size_t(0.071 * rate);
    for (size_t i = 0; i < len; ++i)
        out[i] = dry[i] + (i >= d1 ? dry[i - d1] * 0.3f : 0) + (i >= d2 ? dry[i - d2] * 0.18f : 0);
    shape(out, 1.6f, 0.95f);
    fadeEnds(out, rate, 0.0003, 0.15);
    return out;
}

std::vector<float> crack(int rate, double dur) {
    size_t len = size_t(dur * rate);
    std::vector<float> out(len);
    Noise n(313);
    Biquad bp, lp;
    bp.bandpass(2600, 2.0, rate);
    lp.lowpass(1200, 0.8, rate);
    const double snaps[] = {0.0, 0.007, 0.016, 0.021};
    for (size_t i = 0; i < len; ++i) {
        double t = double(i) / rate;
        double x = 0;
        for (double s : snaps)
            if (t >= s) x += std::exp(-(t - s) / 0.0018) * (s == 0 ? 1.0 : 0.6);
        x *= n.next();
        double snap = bp.run(float(x * 3));
        double crunch = lp.run(n.next()) * std::exp(-t / 0.03);
        out[i] = float(snap + crunch * 0.8);
    }
    normalize(out, 0.8f);
    fadeEnds(out, rate, 0.0003, 0.04);
    return out;
}

std::vector<float> breakWood(int rate, double dur) {
    size_t len = size_t(dur * rate);
    std::vector<float> out(len, 0.0f);
    Noise n(808);
    for (int k = 0; k < 9; ++k) {
        double at = k == 0 ? 0 : 0.01 + n.uniform() * 0.28;
        double f = 280 + n.uniform() * 650, tau = 0.02 + n.uniform() * 0.05,
               a = k == 0 ? 1.0 : 0.35 + 0.5 * n.uniform();
        Biquad res;
        res.bandpass(f, 8, rate);
        size_t s = size_t(at * rate);
        for (size_t i = s; i < len; ++i) {
            double t = double(i - s) / rate;
            double ex = t < 0.003 ? n.next() * (1 - t / 0.003) : 0;
            out[i] += float(res.run(float(ex * 12)) * a * std::exp(-t / tau) * 1.5);
        }
    }
    Biquad lp;
    lp.lowpass(2500, 0.7, rate);
    for (size_t i = 0; i < len; ++i) {
        double t = double(i) / rate;
        out[i] += float(lp.run(n.next()) * std::exp(-t / 0.08) * 0.5);
    }
    shape(out, 1.3f, 0.85f);
    fadeEnds(out, rate, 0.0005, 0.06);
    return out;
}

// Burning: a low roar of filtered noise that breathes, with wood popping at random. Rendered a
// little longer than the loop and crossfaded onto its own start, so it loops without a seam.
std::vector<float> burn(int rate, double dur) {
    const size_t loop = size_t(dur * rate), fade = size_t(0.25 * rate);
    std::vector<float> out(loop + fade);
    Noise n(4242), pops(9191);
    Biquad roar, roar2, hiss, popBp;
    roar.lowpass(420, 0.7, rate);
    roar2.lowpass(300, 0.7, rate);
    hiss.bandpass(2800, 0.8, rate);
    popBp.bandpass(1500, 1.2, rate);
    double popEnv = 0, popAmp = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        // Slow flicker of the flame's loudness (whole cycles over the loop, so the ends agree).
        double breath = 0.75 + 0.15 * std::sin(kTau * 1.5 * t) + 0.1 * std::sin(kTau * 3.5 * t + 1.3);
        double body = roar2.run(roar.run(n.next())) * 3.2 * breath;
        double air = hiss.run(n.next()) * 0.12 * breath;
        if (pops.uniform() < 9.0 / rate) {
            popEnv = 1;
            popAmp = 0.4 + 0.9 * pops.uniform();
        }
        popEnv *= std::exp(-1.0 / (0.004 * rate));
        double pop = popBp.run(float(pops.next() * popEnv * popAmp * 6));
        out[i] = float(body + air + pop);
    }
    for (size_t i = 0; i < fade; ++i) {
        float w = float(i) / float(fade);
        out[i] = out[i] * w + out[loop + i] * (1 - w);
    }
    out.resize(loop);
    shape(out, 1.2f, 0.7f);
    return out;
}

// A press coming down: a heavy low knock, the ring of the iron frame, and a short hiss of air.
std::vector<float> pressThump(int rate, double dur) {
    size_t len = size_t(dur * rate);
    std::vector<float> out(len);
    Noise n(606);
    Biquad lp, air;
    lp.lowpass(500, 0.8, rate);
    air.bandpass(3500, 1.0, rate);
    double ph = 0;
    const double ring[][3] = {{212, 0.35, 0.30}, {497, 0.22, 0.22}, {863, 0.16, 0.14}, {1341, 0.1, 0.08}};
    for (size_t i = 0; i < len; ++i) {
        double t = double(i) / rate;
        ph += kTau * (38 + 62 * std::exp(-t / 0.025)) / rate;
        double knock = std::sin(ph) * std::exp(-t / 0.16) * std::min(1.0, t / 0.0015);
        double crunch = lp.run(n.next()) * std::exp(-t / 0.03) * 2.2;
        double clang = 0;
        for (const auto& r : ring) clang += std::sin(kTau * r[0] * t) * r[2] * std::exp(-t / r[1]);
        double hiss = air.run(n.next()) * std::exp(-t / 0.12) * 0.25 * std::min(1.0, t / 0.02);
        out[i] = float(knock * 1.1 + crunch + clang * 0.9 + hiss);
    }
    shape(out, 1.4f, 0.9f);
    fadeEnds(out, rate, 0.0005, 0.08);
    return out;
}

const Vowel kA{800, 1250, 2600}, kE{330, 2250, 2950}, kO{520, 880, 2550}, kU{360, 780, 2400};

}  // namespace

const std::vector<std::string>& builtinClipNames() {
    static const std::vector<std::string> names = {"engine", "cryA",  "cryE", "cryO",  "cryOuch", "explosion",
                                                   "thud",   "click", "shot", "crack", "break",   "burn",
                                                   "press"};
    return names;
}

namespace {

// Each built-in clip: its length in seconds (the engine's loop instead is a whole number of
// firing cycles) and how it is made. Its length in samples is size_t(seconds * rate), exactly as
// its maker works it out, so a deferred clip knows it without being made.
struct Builtin {
    std::string_view name;
    double seconds;  // 0: the engine's loop
    std::vector<float> (*make)(int rate, double seconds);
};

const Builtin kBuiltins[] = {
    {"engine", 0, [](int r, double) { return engine(r); }},
    {"cryA", 1.2, [](int r, double d) { return cry(r, 330, kA, kA, d, 11); }},
    {"cryE", 1.0, [](int r, double d) { return cry(r, 430, kE, kE, d, 12); }},
    {"cryO", 1.1, [](int r, double d) { return cry(r, 270, kO, kO, d, 13); }},
    {"cryOuch", 0.6, [](int r, double d) { return cry(r, 300, kA, kU, d, 14); }},
    {"explosion", 2.4, explosion},
    {"thud", 0.35, thud},
    {"click", 0.045, click},
    {"shot", 0.8, shot},
    {"crack", 0.25, crack},
    {"break", 0.6, breakWood},
    {"burn", 2.0, burn},  // the loop, without the stretch crossfaded onto its start
    {"press", 0.9, pressThump},
};

const Builtin* builtin(std::string_view name) {
    for (const Builtin& b : kBuiltins)
        if (b.name == name) return &b;
    return nullptr;
}

}  // namespace

size_t builtinClipFrames(std::string_view name, int rate) {
    if (rate < 8000) rate = 8000;
    const Builtin* b = builtin(name);
    if (!b) return 0;
    return b->seconds > 0 ? size_t(b->seconds * rate) : size_t(engineLoopFrames(rate));
}

ClipPtr synthesizeClip(std::string_view name, int rate) {
    if (rate < 8000) rate = 8000;
    const Builtin* b = builtin(name);
    if (!b) return nullptr;
    auto c = std::make_shared<AudioClip>();
    c->name = std::string(name);
    c->sampleRate = rate;
    c->samples = b->make(rate, b->seconds);
    return c;
}

}  // namespace wl
