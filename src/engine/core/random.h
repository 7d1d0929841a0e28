#pragma once
// Seeded random numbers with our own range mapping, so a seed gives the same run on every standard library.
#include <cstdint>

namespace wl {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t next();
    // Whole number in [lo, hiExclusive); lo when the range is empty.
    int range(int lo, int hiExclusive);
    // Float in [lo, hi].
    float range(float lo, float hi);
    float value();  // [0, 1]

    // The whole generator state, so a recording that starts in the middle of a session (a level
    // entered from the menu) can start its replay from the same numbers.
    struct State {
        uint64_t a = 0, b = 0;
    };
    State state() const { return {s_[0], s_[1]}; }
    void setState(State s) {
        s_[0] = s.a;
        s_[1] = s.b;
    }

private:
    uint64_t s_[2];
};

}  // namespace wl
