#include "presentation/terrain_layers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/geometry.h"

using namespace wl;

namespace {

float area(const Vec2* p, int n) { return std::fabs(signedArea2(p, n)) * 0.5f; }

float spanArea(const GroundSpan& s) {
    return 0.5f * (s.x1 - s.x0) * ((s.top0 - s.bottom0) + (s.top1 - s.bottom1));
}

struct OutlineCase {
    std::string name;
    std::vector<Vec2> outline;
    float area;       // of the ground inside
    float x, top;     // the surface seen from above at x
};

// Flat ground, hills with a valley, a cliff straight down, an overhang (a C: ground above a
// hollow), the outline wound the other way, and one long stretch that must be cut into shares.
const std::vector<OutlineCase>& outlines() {
    static const std::vector<OutlineCase> cases = {
        {"Flat", {{0, 0}, {10, 0}, {10, -5}, {0, -5}}, 50, 3, 0},
        {"Hills", {{0, 0}, {5, 3}, {10, 0}, {15, 4}, {20, 0}, {20, -5}, {0, -5}}, 100 + 15 + 20, 12.5f, 2},
        {"Cliff", {{0, 6}, {4, 6}, {4, 0}, {10, 0}, {10, -5}, {0, -5}}, 4 * 11 + 6 * 5, 2, 6},
        {"Overhang", {{0, 0}, {10, 0}, {10, -1}, {2, -1}, {2, -3}, {10, -3}, {10, -5}, {0, -5}}, 50 - 16, 6, 0},
        {"Clockwise", {{0, -5}, {10, -5}, {10, 0}, {0, 0}}, 50, 7, 0},
        {"LongStretch", {{0, 0}, {40, 4}, {40, -5}, {0, -5}}, 40 * 5 + 80, 30, 3},
    };
    return cases;
}

TEST(GroundSlabs, SpansCoverTheGroundOnceAndFindItsSurface) {
    for (const OutlineCase& c : outlines()) {
        SCOPED_TRACE(c.name);
        GroundSlabs g = GroundSlabs::of(c.outline, 2.5f);
        ASSERT_FALSE(g.spans().empty());
        float total = 0;
        for (const GroundSpan& s : g.spans()) {
            EXPECT_LE(s.x1 - s.x0, 2.5f + 1e-4f);
            EXPECT_GE(s.top0, s.bottom0 - 1e-4f);
            EXPECT_GE(s.top1, s.bottom1 - 1e-4f);
            total += spanArea(s);
        }
        EXPECT_NEAR(total, c.area, 1e-3f * c.area);
        const GroundSpan* top = g.topSpanAt(c.x);
        ASSERT_NE(top, nullptr);
        EXPECT_NEAR(top->topAt(c.x), c.top, 1e-4f);
        // Off the ends there is no ground.
        EXPECT_EQ(g.topSpanAt(g.minX() - 1), nullptr);
        EXPECT_EQ(g.topSpanAt(g.maxX() + 1), nullptr);
    }
}

TEST(GroundSlabs, TheHollowUnderAnOverhangIsNotGround) {
    GroundSlabs g = GroundSlabs::of(outlines()[3].outline, 2.5f);
    for (const GroundSpan& s : g.spans()) {
        if (s.x0 < 2) continue;
        // Right of the hollow's back wall every slab holds the roof and the floor, apart.
        const bool roof = s.top0 == 0 && s.bottom0 == -1, floor = s.top0 == -3 && s.bottom0 == -5;
        EXPECT_TRUE(roof || floor) << s.x0 << ": " << s.top0 << ".." << s.bottom0;
    }
}

TEST(GroundSlabs, BadOutlinesGiveNoGround) {
    const float nan = std::nanf("");
    for (const std::vector<Vec2>& bad : std::vector<std::vector<Vec2>>{
             {}, {{0, 0}, {1, 1}}, {{0, 0}, {0, 5}, {0, -5}}, {{0, 0}, {nan, 1}, {2, 0}}}) {
        GroundSlabs g = GroundSlabs::of(bad, 2.5f);
        EXPECT_TRUE(g.spans().empty());
        EXPECT_EQ(g.topSpanAt(0), nullptr);
    }
}

TEST(GroundSlabs, BandsByDepthSplitEverySpanWithoutGapsOrCracks) {
    // Boundaries that waver along the ground and cross a span's lower edge part way.
    std::vector<std::function<float(float)>> bounds = {
        [](float) { return 0.0f; },
        [](float x) { return 0.8f + 0.1f * std::sin(x); },
        [](float x) { return 2.5f + 0.9f * std::sin(0.7f * x); },
        [](float x) { return 4.4f + 0.5f * std::cos(0.3f * x); },
    };
    for (const OutlineCase& c : outlines()) {
        SCOPED_TRACE(c.name);
        GroundSlabs g = GroundSlabs::of(c.outline, 2.5f);
        for (const GroundSpan& s : g.spans()) {
            float sum = 0;
            std::vector<std::vector<Vec2>> bands;
            Vec2 piece[6];
            for (size_t k = 0; k < bounds.size(); ++k) {
                const int n = GroundSlabs::cut(s, bounds[k], k + 1 < bounds.size() ? &bounds[k + 1] : nullptr, piece);
                ASSERT_LE(n, 6);
                bands.emplace_back(piece, piece + n);
                if (n) sum += area(piece, n);
                for (int i = 0; i < n; ++i) {
                    // Inside the span, and between its two depths.
                    EXPECT_GE(piece[i].x, s.x0);
                    EXPECT_LE(piece[i].x, s.x1);
                    EXPECT_LE(piece[i].y, s.topAt(piece[i].x) - bounds[k](piece[i].x) + 1e-3f);
                    EXPECT_GE(piece[i].y, s.bottomAt(piece[i].x) - 1e-3f);
                }
            }
            EXPECT_NEAR(sum, spanArea(s), 1e-3f + 1e-4f * spanArea(s));
            // Where two bands meet on the slab's left end, they share the very same point.
            for (size_t k = 0; k + 1 < bands.size(); ++k) {
                const float y = s.top0 - bounds[k + 1](s.x0);
                if (y <= s.bottom0 || bands[k].empty() || bands[k + 1].empty()) continue;
                auto has = [&](const std::vector<Vec2>& b) {
                    for (Vec2 p : b)
                        if (p.x == s.x0 && p.y == y) return true;
                    return false;
                };
                EXPECT_TRUE(has(bands[k]) && has(bands[k + 1])) << "boundary " << k + 1 << " at x " << s.x0;
            }
        }
    }
}

TEST(GroundSlabs, NeighbouringSlabsMeetOnTheSamePoints) {
    GroundSlabs g = GroundSlabs::of(outlines()[1].outline, 1.0f);
    const auto& spans = g.spans();
    for (size_t i = 0; i + 1 < spans.size(); ++i) {
        if (spans[i + 1].x0 != spans[i].x1) continue;
        // Same slab boundary, same upper edge (hills have one span a slab): bit for bit.
        EXPECT_EQ(spans[i].top1, spans[i + 1].top0) << spans[i].x1;
        EXPECT_EQ(spans[i].bottom1, spans[i + 1].bottom0) << spans[i].x1;
    }
}

TEST(DecorationNoise, IsRepeatableAndSpreadOut) {
    EXPECT_EQ(hash01(7, 3, 1), hash01(7, 3, 1));
    EXPECT_NE(hash01(7, 3, 1), hash01(8, 3, 1));
    EXPECT_NE(hash01(7, 3, 1), hash01(7, 1, 3));
    // Uniform enough to scatter by: each tenth of [0, 1) gets its share of 10000 draws.
    int bins[10] = {};
    for (int i = 0; i < 10000; ++i) {
        const float v = hash01(42, i);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 1);
        ++bins[int(v * 10)];
    }
    for (int b : bins) EXPECT_NEAR(b, 1000, 120);
    // Smooth: small steps in x make small changes, and it stays in [-1, 1].
    float prev = smoothNoise(5, 0, 10);
    for (float x = 0.1f; x < 100; x += 0.1f) {
        const float v = smoothNoise(5, x, 10);
        EXPECT_LE(std::fabs(v), 1.0f);
        EXPECT_LT(std::fabs(v - prev), 0.1f) << x;
        prev = v;
    }
    EXPECT_NE(hashOutline({{0, 0}, {1, 0}, {1, 1}}), hashOutline({{0, 0}, {1, 0}, {1, 2}}));
}

}  // namespace
