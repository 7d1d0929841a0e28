#pragma once
// Scores and counters are 32-bit signed integers. They stop at the ends of their range instead of
// wrapping round (a long run or a broken save must not turn a total negative), and a float becomes
// one by truncating toward zero.
#include <cmath>
#include <cstdint>
#include <limits>

namespace wl {

constexpr int32_t clampToInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

constexpr int32_t saturatingAdd(int32_t a, int32_t b) {
    return clampToInt32(int64_t(a) + int64_t(b));
}

// Toward zero; not-a-number is 0 and a value beyond the range stops at its ends.
inline int32_t truncToInt32(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

}  // namespace wl
