#pragma once
// The ground inside a terrain outline, cut into upright slabs so that it can be coloured by depth
// below its surface: strata that follow the hills, a strip along the top, stones scattered in it.
//
// Every slab [x0, x1] lies between two neighbouring outline corners (or is a share of a long
// stretch between them, so that nothing between its ends needs sampling); inside it the outline's
// edges are straight, and the ground is one or more spans, each between a lower and an upper edge
// (even-odd: an outline that crosses itself still splits into spans). Depth is measured straight
// down from the span's own upper edge, so a ledge under an overhang has a top strip of its own.
//
// Values at a slab's ends come from the same edge and the same x as its neighbour's, so the pieces
// of two neighbouring slabs, and of two neighbouring layers, meet without cracks.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace wl {

struct GroundSpan {
    float x0 = 0, x1 = 0;
    float top0 = 0, top1 = 0;        // the upper edge's height at x0 and at x1
    float bottom0 = 0, bottom1 = 0;  // the lower edge's height at x0 and at x1
    float topAt(float x) const;
    float bottomAt(float x) const;
};

class GroundSlabs {
  public:
    // `maxWidth`: no slab is wider (long straight stretches are cut into equal shares).
    static GroundSlabs of(const std::vector<Vec2>& outline, float maxWidth);

    // Spans ordered by slab, within a slab from the top down.
    const std::vector<GroundSpan>& spans() const { return spans_; }
    // The x range the ground covers (empty outline: both 0).
    float minX() const { return minX_; }
    float maxX() const { return maxX_; }
    // The highest span at x (its upper edge is the surface seen from above), if there is ground.
    const GroundSpan* topSpanAt(float x) const;

    // The part of `span` between depths `from` and `to` below its upper edge, each given as a
    // function of x (called at the slab's ends only; `to` empty: down to the span's lower edge), as
    // a convex polygon, counter-clockwise. Returns its number of points (0 when the band misses the
    // span), at most 6, written to `out`.
    static int cut(const GroundSpan& span, const std::function<float(float)>& from,
                   const std::function<float(float)>* to, Vec2 out[6]);

  private:
    std::vector<GroundSpan> spans_;
    std::vector<size_t> slabStart_;  // first span of each slab, plus the end
    float minX_ = 0, maxX_ = 0;
};

// Deterministic noise for decoration: the same seed and arguments always give the same value.
uint64_t mixHash(uint64_t a, uint64_t b);
// A value in [0, 1) for (seed, i, j).
float hash01(uint64_t seed, int64_t i, int64_t j = 0);
// Smooth noise in [-1, 1] along x: hashed values every `period` units, eased between them.
float smoothNoise(uint64_t seed, float x, float period);
// A hash of an outline's points, to seed its decoration.
uint64_t hashOutline(const std::vector<Vec2>& outline);

}  // namespace wl
