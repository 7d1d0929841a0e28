#include "engine/audio/mixer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace wl {

namespace {
// Gain changes spread over about 5 ms.
constexpr double kRampSeconds = 0.005;

float limit(float x) {
    // Linear up to 0.6, then a soft knee that never passes 1.
    float a = std::fabs(x);
    if (a <= 0.6f) return x;
    float y = 0.6f + 0.4f * std::tanh((a - 0.6f) / 0.4f);
    return x < 0 ? -y : y;
}

// The largest power of two that `x` (finite, positive, normal) is a whole multiple of; 0 otherwise.
double grain(double x) {
    const uint64_t b = std::bit_cast<uint64_t>(x);
    const int e = int(b >> 52) & 0x7ff;
    if (e == 0 || e == 0x7ff || (b >> 63)) return 0;
    const uint64_t m = (b & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
    return std::ldexp(1.0, e - 1075 + std::countr_zero(m));
}

// What `for (; k < frames && pos < end; ++k) pos += inc;` leaves, worked out without the loop when
// every sum on the way is exact: then adding `inc` k times gives exactly pos + k * inc. That holds
// when pos and inc are whole multiples of one power of two u and every sum stays below u * 2^53
// (a clip's position is a sum of float pitches, so in practice it always does). Returns false,
// touching nothing, when it cannot be sure; the caller then runs the loop.
bool stepExactly(double& pos, double inc, double end, int frames, int& k) {
    if (frames <= 0 || !(pos < end)) return false;
    if (inc == 0) {
        k = frames;
        return true;
    }
    double u = grain(inc);
    if (pos > 0) u = std::min(u, grain(pos));
    if (u == 0 || pos < 0) return false;
    const double limit = std::ldexp(u, 53);
    auto at = [&](int64_t j) { return pos + double(j) * inc; };
    // A first guess at the step that reaches `end`, then corrected on exact sums.
    const double guess = std::ceil((end - pos) / inc);
    int64_t n = guess >= double(frames) ? frames : std::max<int64_t>(1, int64_t(guess));
    for (;;) {
        if (!(at(n) < limit)) return false;
        if (n > 1 && at(n - 1) >= end) {
            --n;
        } else if (n < frames && at(n) < end) {
            ++n;
        } else {
            break;
        }
    }
    pos = at(n);
    k = int(n);
    return true;
}
}  // namespace

Mixer::Mixer(int sampleRate, int maxVoices)
    : rate_(std::max(8000, sampleRate)), voices_(size_t(std::max(1, maxVoices))) {}

Mixer::Voice* Mixer::find(VoiceId id) {
    if (id == 0) return nullptr;
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    return const_cast<Mixer*>(this)->find(id);
}

float Mixer::target(const Voice& v) const {
    if (v.stopping || v.p.mute) return 0;
    return std::max(0.0f, v.p.volume);
}

Mixer::VoiceId Mixer::play(ClipPtr clip, const Params& p) {
    if (!clip || clip->frames() == 0) return 0;
    std::lock_guard<std::mutex> lock(m_);
    Voice* slot = nullptr;
    for (auto& v : voices_)
        if (v.id == 0) {
            slot = &v;
            break;
        }
    if (!slot) {
        // Voices on their way out go first, then the least important, the oldest among equals.
        for (auto& v : voices_) {
            if (!slot) {
                slot = &v;
                continue;
            }
            auto rank = [](const Voice& x) {
                return std::make_tuple(x.stopping ? 1 : 0, x.p.priority, -int64_t(x.started));
            };
            if (rank(v) > rank(*slot)) slot = &v;
        }
        if (!slot->stopping && slot->p.priority < p.priority) return 0;
    }
    Voice v;
    v.id = nextId_++;
    v.clip = std::move(clip);
    v.p = p;
    v.gain = target(v);  // a fresh voice starts at its level; the clip has its own attack
    v.started = clock_++;
    *slot = std::move(v);
    return slot->id;
}

void Mixer::set(VoiceId id, const Params& p) {
    std::lock_guard<std::mutex> lock(m_);
    if (Voice* v = find(id)) v->p = p;
}

void Mixer::stop(VoiceId id) {
    std::lock_guard<std::mutex> lock(m_);
    if (Voice* v = find(id)) v->stopping = true;
}

void Mixer::stopAll() {
    std::lock_guard<std::mutex> lock(m_);
    for (auto& v : voices_)
        if (v.id) v.stopping = true;
}

bool Mixer::playing(VoiceId id) const {
    std::lock_guard<std::mutex> lock(m_);
    const Voice* v = find(id);
    return v && !v->stopping;
}

double Mixer::position(VoiceId id) const {
    std::lock_guard<std::mutex> lock(m_);
    const Voice* v = find(id);
    return v ? v->pos / v->clip->sampleRate : 0;
}

int Mixer::activeVoices() const {
    std::lock_guard<std::mutex> lock(m_);
    int n = 0;
    for (auto& v : voices_) n += v.id != 0 && !v.stopping;
    return n;
}

void Mixer::setMasterVolume(float v) {
    std::lock_guard<std::mutex> lock(m_);
    master_ = std::max(0.0f, v);
    // With nothing sounding there is nothing to ramp.
    if (std::all_of(voices_.begin(), voices_.end(), [](const Voice& x) { return x.id == 0; }))
        masterNow_ = master_;
}

float Mixer::masterVolume() const {
    std::lock_guard<std::mutex> lock(m_);
    return master_;
}

// A gain one ramp step closer to its target.
static float rampToward(float now, float target, float step) {
    if (now < target) return std::min(target, now + step);
    if (now > target) return std::max(target, now - step);
    return now;
}

float Mixer::beginBlock() {
    bool idle = std::all_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id == 0; });
    if (idle) masterNow_ = master_;  // nothing sounds: no ramp needed
    return float(1.0 / (kRampSeconds * rate_));
}

template <bool kSound>
void Mixer::advance(Voice& v, int frames, float step, float* acc) {
    // Skipping needs the clip's length alone: a deferred clip is made only when it is mixed.
    const size_t len = v.clip->frames();
    [[maybe_unused]] const float* smp = nullptr;
    if constexpr (kSound) smp = v.clip->sound().data();
    const double n = double(len);
    const double inc = std::max(0.0f, v.p.pitch) * double(v.clip->sampleRate) / rate_;
    const float tgt = target(v);
    bool ended = false;
    // Once the gain has reached its target and while the next sample is still inside the clip,
    // a sample needs no ramp, no end or wrap test: that stretch runs in a plain loop (the same
    // arithmetic, in the same order, as the careful one below).
    const double plainEnd = n - 1;
    for (int i = 0; i < frames;) {
        if (v.gain == tgt && !v.stopping && v.pos < plainEnd) {
            [[maybe_unused]] const float g = v.gain;
            double pos = v.pos;
            if constexpr (!kSound) {
                // Nothing to add up: only where the stretch ends and how far it got.
                int k = 0;
                if (stepExactly(pos, inc, plainEnd, frames - i, k)) {
                    i += k;
                    v.pos = pos;
                    continue;
                }
            }
            for (; i < frames && pos < plainEnd; ++i) {
                if constexpr (kSound) {
                    const size_t i0 = size_t(int64_t(pos));  // pos >= 0: no unsigned conversion branch
                    const float f = float(pos - double(i0));
                    acc[size_t(i)] += (smp[i0] + (smp[i0 + 1] - smp[i0]) * f) * g;
                }
                pos += inc;
            }
            v.pos = pos;
            continue;
        }
        v.gain = rampToward(v.gain, tgt, step);
        if (v.pos >= n) {
            if (!v.p.loop) {
                ended = true;
                break;
            }
            v.pos = std::fmod(v.pos, n);
        }
        if constexpr (kSound) {
            size_t i0 = size_t(v.pos);
            size_t i1 = i0 + 1 < len ? i0 + 1 : (v.p.loop ? 0 : i0);
            float f = float(v.pos - double(i0));
            float x = smp[i0] + (smp[i1] - smp[i0]) * f;
            acc[size_t(i)] += x * v.gain;
        }
        v.pos += inc;
        ++i;
        if (v.stopping && v.gain <= 0) {
            ended = true;
            break;
        }
    }
    if (!ended && v.pos >= n && !v.p.loop) ended = true;
    if (ended) v = Voice{};
}

void Mixer::mix(float* out, int frames, int channels) {
    if (frames <= 0) return;
    channels = std::max(1, channels);
    std::lock_guard<std::mutex> lock(m_);
    scratch_.assign(size_t(frames), 0.0f);
    const float step = beginBlock();
    for (auto& v : voices_)
        if (v.id != 0) advance<true>(v, frames, step, scratch_.data());
    // In locals: `out` is a float pointer, so the members would be reloaded after every store.
    float now = masterNow_;
    const float master = master_;
    const float* mixed = scratch_.data();
    for (int i = 0; i < frames; ++i) {
        now = rampToward(now, master, step);
        float y = limit(mixed[size_t(i)] * now);
        for (int c = 0; c < channels; ++c) out[size_t(i) * size_t(channels) + size_t(c)] = y;
    }
    masterNow_ = now;
}

void Mixer::skip(int frames) {
    if (frames <= 0) return;
    std::lock_guard<std::mutex> lock(m_);
    const float step = beginBlock();
    for (auto& v : voices_)
        if (v.id != 0) advance<false>(v, frames, step, nullptr);
    float now = masterNow_;
    const float master = master_;
    // Once the master level has reached its target the rest of the block cannot move it.
    for (int i = 0; i < frames && now != master; ++i) now = rampToward(now, master, step);
    masterNow_ = now;
}

void Mixer::copyFrom(const Mixer& o) {
    if (&o == this) return;
    std::scoped_lock lock(m_, o.m_);
    rate_ = o.rate_;
    voices_ = o.voices_;
    nextId_ = o.nextId_;
    clock_ = o.clock_;
    master_ = o.master_;
    masterNow_ = o.masterNow_;
}

}  // namespace wl
