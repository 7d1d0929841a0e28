// Scores stop at the ends of the 32-bit range, and floats become scores by truncating toward zero.
#include "engine/core/saturating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace wl {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(Saturating, SumsStopAtTheEndsOfTheRange) {
    struct Case {
        int32_t a, b, sum;
    };
    // Overflow needs two numbers of the same sign, so the largest plus the smallest is an ordinary
    // sum, -1.
    const Case cases[] = {
        {2, 3, 5},          {-7, 3, -4},         {kMax - 1, 1, kMax}, {kMax, 1, kMax},
        {kMax, kMax, kMax}, {kMin, -1, kMin},    {kMin, kMin, kMin},  {kMax, kMin, -1},
        {kMin + 1, -1, kMin},
    };
    for (const Case& c : cases) EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    // Widened before multiplying, so the product itself does not overflow and the clamp gets the
    // true value.
    EXPECT_EQ(clampToInt32(int64_t(kMax) * 4), kMax);
    EXPECT_EQ(clampToInt32(int64_t(kMin) - 1), kMin);
    EXPECT_EQ(clampToInt32(-12), -12);
}

TEST(Saturating, FloatsTruncateTowardZeroAndStopAtTheEnds) {
    struct Case {
        float v;
        int32_t i;
    };
    // Floats just below 2^31 are 128 apart, so 2147483520 is the last that fits and the next,
    // 2^31, is already too large. The conversion must test the range first, since casting a float
    // outside it, or NaN, to an integer is undefined in C++. NaN gives 0.
    const Case cases[] = {
        {2.99f, 2},
        {-2.99f, -2},
        {0.999f, 0},
        {-0.5f, 0},
        {16777216.0f, 16777216},
        {2147483520.0f, 2147483520},  // the largest float below 2^31 still fits
        {2147483648.0f, kMax},
        {3e9f, kMax},
        {-2147483648.0f, kMin},
        {-3e9f, kMin},
        {std::numeric_limits<float>::infinity(), kMax},
        {-std::numeric_limits<float>::infinity(), kMin},
        {std::nanf(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(truncToInt32(c.v), c.i) << c.v;
}

}  // namespace
}  // namespace wl
