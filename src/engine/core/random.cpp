/*
 * Expands one seed into two state words and derives ints and floats from next().
 */
#include "engine/core/random.h"

namespace wl {

static uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

void Random::reseed(uint64_t seed) {
    s_[0] = splitmix(seed);
    s_[1] = splitmix(seed);
}

uint64_t Random::next() {  // xorshift128+
    uint64_t a = s_[0];
    const uint64_t b = s_[1];
    s_[0] = b;
    a ^= a << 23;
    s_[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
    return s_[1] + b;
}

int Random::range(int lo, int hiExclusive) {
    // An empty range returns before drawing, so it does not advance the sequence.
    if (hiExclusive <= lo) return lo;
    uint64_t span = uint64_t(int64_t(hiExclusive) - lo);
    return int(int64_t(lo) + int64_t(next() % span));
}

// The top 24 bits convert to float exactly; all ones divides to 1, so both ends are reachable.
float Random::value() { return float(next() >> 40) / float((1u << 24) - 1); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace wl
