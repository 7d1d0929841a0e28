#include "engine/audio/vehicle_synth.h"

#include <cmath>
#include <cstdint>

#include "engine/audio/synth_dsp.h"

namespace wl {

namespace {

using namespace dsp;

// A running machine as a train of firing pulses through a few resonances. Every part of the input
// repeats exactly once per loop (pulses, their random strengths, the noise), and three loops are
// rendered so that the filters have settled: the last loop joins itself without a seam.
struct Motor {
    double f0 = 60;   // firing cycles per second
    int cycles = 30;  // cycles per loop
    struct Pulse {
        double phase, amp;
    };
    std::vector<Pulse> pulses{{0, 1}};  // within one cycle
    double jitter = 0.3;                // random spread of each pulse's strength
    struct Res {
        double f, q, gain;
    };
    std::vector<Res> res;
    double rasp = 0.2;         // noise burst with each pulse: grit
    double raspCut = 2500;     // its brightness
    double raspDecay = 0.006;  // seconds
    double raspFloor = 0;      // noise that never stops (a burner, wind)
    int harmonic = 0;          // a tone at this multiple of f0 (0: none)
    double harmonicGain = 0;
    int clankEvery = 0;  // a metal clank every this many cycles (0: none)
    double clankGain = 0;
    std::vector<double> clankRing{420, 1130, 2380};
    double chopHz = 0, chopDepth = 0;  // the whole sound swells and fades this often
    double drive = 1.4;                // saturation: more is rougher
    uint64_t seed = 1;
};

int motorPeriod(int rate, const Motor& m) {
    return std::max(8, int(std::lround(rate / m.f0)));
}

// The kept loop's length in samples.
size_t motorFrames(int rate, const Motor& m) {
    return size_t(motorPeriod(rate, m)) * size_t(m.cycles);
}

std::vector<float> motor(int rate, const Motor& m) {
    const int period = motorPeriod(rate, m);
    const size_t loop = motorFrames(rate, m);
    Noise n(m.seed);
    std::vector<float> amp(size_t(m.cycles) * m.pulses.size());
    for (size_t k = 0; k < amp.size(); ++k)
        amp[k] = float(m.pulses[k % m.pulses.size()].amp * (1 - m.jitter / 2 + m.jitter * n.uniform()));
    std::vector<float> noise(loop);
    for (float& x : noise) x = n.next();
    std::vector<int> at(m.pulses.size());
    for (size_t p = 0; p < m.pulses.size(); ++p) at[p] = int(m.pulses[p].phase * period) % period;

    std::vector<Biquad> res(m.res.size());
    for (size_t r = 0; r < res.size(); ++r) res[r].bandpass(m.res[r].f, m.res[r].q, rate);
    Biquad rasp;
    rasp.lowpass(m.raspCut, 0.7, rate);
    std::vector<Biquad> ring(m.clankRing.size());
    for (size_t r = 0; r < ring.size(); ++r) ring[r].bandpass(m.clankRing[r], 18, rate);
    Biquad clankNoise;
    clankNoise.bandpass(1800, 1.2, rate);

    const float raspFall = float(std::exp(-1.0 / (m.raspDecay * rate)));
    const float toneFall = float(std::exp(-1.0 / (0.35 / m.f0 * rate)));
    const float clankFall = float(std::exp(-1.0 / (0.012 * rate)));
    std::vector<float> out(loop * 3);
    float raspEnv = 0, toneEnv = 0, clankEnv = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t inLoop = i % loop;
        const int cycle = int(inLoop / size_t(period)), t = int(inLoop % size_t(period));
        float imp = 0;
        for (size_t p = 0; p < at.size(); ++p)
            if (t == at[p]) imp += amp[size_t(cycle) * m.pulses.size() + p];
        if (imp > 0) {
            raspEnv = std::max(raspEnv, imp);
            toneEnv = std::max(toneEnv, imp);
        }
        raspEnv *= raspFall;
        toneEnv *= toneFall;
        float clankIn = 0;
        if (m.clankEvery > 0 && cycle % m.clankEvery == 0 && t == period / 3) {
            clankEnv = 1;
            clankIn = 30;
        }
        clankEnv *= clankFall;

        const float w = noise[inLoop];
        const float grit = rasp.run(w) * (raspEnv + float(m.raspFloor));
        const float x = imp * 40;
        double y = grit * m.rasp * 4;
        for (size_t r = 0; r < res.size(); ++r) y += res[r].run(x + grit * 6) * m.res[r].gain;
        if (m.harmonic > 0) y += std::sin(kTau * m.harmonic * double(t) / period) * toneEnv * m.harmonicGain;
        if (m.clankEvery > 0) {
            double c = 0;
            const float hit = clankIn + clankNoise.run(w) * clankEnv * 3;
            for (Biquad& b : ring) c += b.run(hit);
            y += c * m.clankGain;
        }
        if (m.chopHz > 0) {
            const double u = double(inLoop) / rate;
            y *= 1 - m.chopDepth * (0.5 + 0.5 * std::cos(kTau * m.chopHz * u));
        }
        out[i] = float(y);
    }
    std::vector<float> last(out.end() - std::ptrdiff_t(loop), out.end());
    shape(last, float(m.drive), 0.8f);
    return last;
}

// The car revving: the same two cylinders as its base "engine", harder, with their rasp and the
// exhaust's upper resonance brought out.
Motor carRev() {
    Motor m;
    m.f0 = 60, m.cycles = 30, m.seed = 71;
    m.pulses = {{0, 1}, {0.52, 0.85}};
    m.res = {{130, 1.8, 0.7}, {470, 3.5, 0.8}, {960, 4, 0.55}, {2100, 2, 0.25}};
    m.rasp = 0.6, m.raspCut = 5200, m.raspDecay = 0.009;
    m.harmonic = 8, m.harmonicGain = 0.35;
    m.drive = 2.6;
    return m;
}

// A chain over its sprockets: a tick for every link, a soft whirr between them, a tyre's hiss. No
// low end: nothing here burns fuel.
Motor chain(bool fast) {
    Motor m;
    m.f0 = 50, m.cycles = 25, m.seed = fast ? 33 : 32;
    m.pulses = fast ? std::vector<Motor::Pulse>{{0, 1}, {0.5, 0.8}} : std::vector<Motor::Pulse>{{0, 1}};
    m.jitter = 0.6;
    m.res = {{3200, 5, 0.35}, {1450, 2.5, 0.45}};
    m.rasp = fast ? 0.9 : 0.55, m.raspCut = fast ? 9000 : 3500, m.raspDecay = fast ? 0.004 : 0.0025;
    m.raspFloor = fast ? 0.35 : 0.1;
    m.harmonic = fast ? 48 : 30, m.harmonicGain = fast ? 0.25 : 0.12;
    m.drive = fast ? 1.8 : 1.2;
    return m;
}

// A burner: a roar that never stops, pulsing a little, with a turbine whining over it.
Motor rocket(bool rev) {
    Motor m;
    m.f0 = 40, m.cycles = 24, m.seed = rev ? 45 : 44;
    m.pulses = {{0, 1}, {0.37, 0.6}, {0.71, 0.8}};
    m.jitter = 0.8;
    m.res = {{85, 1.2, 0.9}, {380, 1.5, 0.6}, {1100, 2, rev ? 0.5 : 0.2}};
    m.rasp = rev ? 1.0 : 0.7, m.raspCut = rev ? 6500 : 1800, m.raspDecay = 0.02,
    m.raspFloor = rev ? 0.6 : 0.45;
    m.harmonic = rev ? 45 : 22, m.harmonicGain = rev ? 0.35 : 0.15;
    m.drive = rev ? 2.2 : 1.3;
    return m;
}

// A big diesel turning slowly, deep and soft, and the tracks clanking over their wheels.
Motor tank(bool rev) {
    Motor m;
    m.f0 = 28, m.cycles = 28, m.seed = rev ? 29 : 28;
    m.pulses = {{0, 1}, {0.25, 0.7}, {0.5, 0.9}, {0.75, 0.65}};
    m.res = {{55, 1.2, 1.0}, {140, 1.6, 0.7}, {420, 2.5, rev ? 0.45 : 0.18}};
    m.rasp = rev ? 0.45 : 0.15, m.raspCut = rev ? 2800 : 700, m.raspDecay = 0.01;
    m.harmonic = rev ? 12 : 6, m.harmonicGain = rev ? 0.3 : 0.2;
    m.clankEvery = rev ? 2 : 4, m.clankGain = rev ? 0.35 : 0.2;
    m.drive = rev ? 2.0 : 1.3;
    return m;
}

// One big cylinder thumping; revved, it barks and rasps.
Motor quad(bool rev) {
    Motor m;
    m.f0 = 42, m.cycles = 21, m.seed = rev ? 43 : 42;
    m.pulses = {{0, 1}};
    m.jitter = 0.25;
    m.res = {{110, 1.6, 1.0}, {380, 3, 0.6}, {1250, 3, rev ? 0.5 : 0.15}};
    m.rasp = rev ? 0.8 : 0.25, m.raspCut = rev ? 6000 : 2200, m.raspDecay = rev ? 0.012 : 0.007;
    m.harmonic = rev ? 10 : 4, m.harmonicGain = rev ? 0.4 : 0.2;
    m.drive = rev ? 2.8 : 1.5;
    return m;
}

// A small two-stroke buzzing, and the rotor's slow chop over it (three swells a loop).
Motor gyro(bool rev) {
    Motor m;
    m.f0 = 75, m.cycles = 150, m.seed = rev ? 76 : 75;
    m.pulses = {{0, 1}};
    m.jitter = 0.2;
    m.res = {{220, 2, 0.7}, {900, 3, 0.6}, {2400, 3, rev ? 0.5 : 0.2}};
    m.rasp = rev ? 0.7 : 0.3, m.raspCut = rev ? 7000 : 3000, m.raspDecay = 0.004;
    m.harmonic = rev ? 9 : 5, m.harmonicGain = rev ? 0.3 : 0.15;
    m.chopHz = 1.5, m.chopDepth = rev ? 0.25 : 0.4;
    m.drive = rev ? 2.4 : 1.6;
    return m;
}

}  // namespace

const std::vector<std::string>& vehicleClipNames() {
    static const std::vector<std::string> names = {"engineRev", "chain", "chainFast", "rocket",
                                                   "rocketRev", "tank",  "tankRev",   "quad",
                                                   "quadRev",   "gyro",  "gyroRev"};
    return names;
}

namespace {

// The recipe for one of the vehicles' clips; false for another name.
bool motorFor(std::string_view name, Motor& m) {
    if (name == "engineRev")
        m = carRev();
    else if (name == "chain" || name == "chainFast")
        m = chain(name == "chainFast");
    else if (name == "rocket" || name == "rocketRev")
        m = rocket(name == "rocketRev");
    else if (name == "tank" || name == "tankRev")
        m = tank(name == "tankRev");
    else if (name == "quad" || name == "quadRev")
        m = quad(name == "quadRev");
    else if (name == "gyro" || name == "gyroRev")
        m = gyro(name == "gyroRev");
    else
        return false;
    return true;
}

}  // namespace

size_t vehicleClipFrames(std::string_view name, int rate) {
    if (rate < 8000) rate = 8000;
    Motor m;
    return motorFor(name, m) ? motorFrames(rate, m) : 0;
}

ClipPtr synthesizeVehicleClip(std::string_view name, int rate) {
    if (rate < 8000) rate = 8000;
    Motor m;
    if (!motorFor(name, m)) return nullptr;
    auto c = std::make_shared<AudioClip>();
    c->name = std::string(name);
    c->sampleRate = rate;
    c->samples = motor(rate, m);
    return c;
}

}  // namespace wl
