/*
 * Builds ground slabs from a closed outline, slices their spans into depth bands and supplies
 * repeatable noise. GroundSlabs::of sweeps the corners from left to right, pairs the edges above
 * each other into spans and records where each slab's spans begin, which is what topSpanAt
 * searches. cut keeps no state and handles one span per call. The noise functions depend on their
 * arguments alone.
 */
#include "presentation/terrain_layers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/geometry.h"

namespace wl {

namespace {

// On a slab's ends the value is the one given there, not a sum that may round differently.
float along(float y0, float y1, float t) {
    if (t <= 0) return y0;
    if (t >= 1) return y1;
    return y0 + (y1 - y0) * t;
}

struct Edge {
    Vec2 left, right;  // left.x < right.x
    float at(float x) const {
        if (x == left.x) return left.y;
        if (x == right.x) return right.y;
        // The width is never zero, as of() drops upright edges before making an Edge.
        return left.y + (right.y - left.y) * ((x - left.x) / (right.x - left.x));
    }
};

}  // namespace

float GroundSpan::topAt(float x) const {
    // A span without width gives its left height instead of dividing by zero; x outside the span
    // gets the nearer end's height.
    return x1 > x0 ? along(top0, top1, (x - x0) / (x1 - x0)) : top0;
}

float GroundSpan::bottomAt(float x) const {
    return x1 > x0 ? along(bottom0, bottom1, (x - x0) / (x1 - x0)) : bottom0;
}

GroundSlabs GroundSlabs::of(const std::vector<Vec2>& outline, float maxWidth) {
    GroundSlabs g;
    const size_t n = outline.size();
    if (n < 3) return g;
    std::vector<float> xs;
    std::vector<Edge> edges;
    xs.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = outline[i], q = outline[(i + 1) % n];
        // One corner that is not finite empties the whole result.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return g;
        xs.push_back(p.x);
        if (p.x == q.x) continue;  // upright edges bound no slab
        edges.push_back(p.x < q.x ? Edge{p, q} : Edge{q, p});
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.left.x < b.left.x; });
    g.minX_ = xs.front();
    g.maxX_ = xs.back();
    maxWidth = std::max(maxWidth, 1e-3f);

    struct Crossing {
        float mid, y0, y1;
    };
    std::vector<const Edge*> active;
    std::vector<Crossing> cross;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
        const float xa = xs[k], xb = xs[k + 1];
        active.clear();
        // Edges are sorted by left end, so the first one starting past xa ends the scan. No corner
        // lies strictly between xa and xb, so an edge that reaches xb crosses the entire slab.
        for (const Edge& e : edges) {
            if (e.left.x > xa) break;
            if (e.right.x >= xb) active.push_back(&e);
        }
        if (active.size() < 2) continue;
        // A stretch 10 wide with maxWidth 4 gives ceil(2.5) = 3 shares. Each share ends on the
        // expression the next one starts with, so they join exactly.
        const int shares = std::max(1, int(std::ceil((xb - xa) / maxWidth)));
        for (int j = 0; j < shares; ++j) {
            const float a = j == 0 ? xa : xa + (xb - xa) * float(j) / float(shares);
            const float b = j == shares - 1 ? xb : xa + (xb - xa) * float(j + 1) / float(shares);
            if (!(b > a)) continue;
            cross.clear();
            for (const Edge* e : active) cross.push_back({e->at((a + b) * 0.5f), e->at(a), e->at(b)});
            // Compared at the middle, because edges that share a corner are equally high at that
            // end. Sorted neighbours then pair up as top and bottom: first with second, third with
            // fourth.
            std::sort(cross.begin(), cross.end(), [](const Crossing& p, const Crossing& q) { return p.mid > q.mid; });
            const size_t first = g.spans_.size();
            for (size_t c = 0; c + 1 < cross.size(); c += 2)
                g.spans_.push_back({a, b, cross[c].y0, cross[c].y1, cross[c + 1].y0, cross[c + 1].y1});
            if (g.spans_.size() > first) g.slabStart_.push_back(first);
        }
    }
    g.slabStart_.push_back(g.spans_.size());
    return g;
}

const GroundSpan* GroundSlabs::topSpanAt(float x) const {
    // Also keeps end() - 1 below valid, since an outline rejected by of() leaves slabStart_ empty.
    if (spans_.empty()) return nullptr;
    // The last slab starting at or before x.
    auto it = std::upper_bound(slabStart_.begin(), slabStart_.end() - 1, x,
                               [this](float v, size_t s) { return v < spans_[s].x0; });
    if (it == slabStart_.begin()) return nullptr;
    const GroundSpan& s = spans_[*(it - 1)];
    return x <= s.x1 ? &s : nullptr;
}

int GroundSlabs::cut(const GroundSpan& s, const std::function<float(float)>& from,
                     const std::function<float(float)>* to, Vec2 out[6]) {
    const float a = s.x0, b = s.x1;
    if (!(b > a)) return 0;
    const float t0 = s.top0 - from(a), t1 = s.top1 - from(b);  // the band's upper boundary
    const float l0 = s.bottom0, l1 = s.bottom1;
    const bool bounded = to != nullptr;
    const float c0 = bounded ? s.top0 - (*to)(a) : 0, c1 = bounded ? s.top1 - (*to)(b) : 0;
    // The band lies where its upper boundary is above the span's lower edge and above its own
    // lower boundary: one interval of the slab, as every boundary is straight within it.
    float tl = 0, tr = 1;
    // Narrows [tl, tr] to where a gap, g0 at the left end and g1 at the right, is not negative.
    // Gaps of -1 and 3 cross zero at -1 / -4 = 0.25, the new tl; 3 and -1 give 0.75, the new tr.
    auto keepAbove = [&](float g0, float g1) {
        if (g0 >= 0 && g1 >= 0) return true;
        if (g0 < 0 && g1 < 0) return false;
        const float r = g0 / (g0 - g1);
        if (g0 < 0)
            tl = std::max(tl, r);
        else
            tr = std::min(tr, r);
        return true;
    };
    if (!keepAbove(t0 - l0, t1 - l1)) return 0;
    if (bounded && !keepAbove(t0 - c0, t1 - c1)) return 0;
    if (!(tr - tl > 1e-5f)) return 0;
    auto x = [&](float t) { return t <= 0 ? a : t >= 1 ? b : a + (b - a) * t; };
    auto lower = [&](float t) {
        const float l = along(l0, l1, t);
        return bounded ? std::max(l, along(c0, c1, t)) : l;
    };
    int n = 0;
    auto push = [&](Vec2 p) {
        if (n == 0 || !(p == out[n - 1])) out[n++] = p;
    };
    // Along the lower boundary to the right, then back along the upper one: counter-clockwise.
    // Where the band pinches to a point, push and the check after the last point drop the
    // duplicate.
    push({x(tl), lower(tl)});
    if (bounded) {
        // The lower boundary bends where the band's own floor meets the span's lower edge.
        const float d0 = l0 - c0, d1 = l1 - c1;
        if ((d0 < 0) != (d1 < 0)) {
            // With d0 = 1 and d1 = -1 the two lines cross at t = 0.5.
            const float tc = d0 / (d0 - d1);
            if (tc > tl && tc < tr) push({x(tc), lower(tc)});
        }
    }
    push({x(tr), lower(tr)});
    push({x(tr), along(t0, t1, tr)});
    push({x(tl), along(t0, t1, tl)});
    if (n > 1 && out[n - 1] == out[0]) --n;
    if (n < 3 || std::fabs(signedArea2(out, n)) < 1e-8f) return 0;
    return n;
}

uint64_t mixHash(uint64_t a, uint64_t b) {
    uint64_t z = a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float hash01(uint64_t seed, int64_t i, int64_t j) {
    const uint64_t h = mixHash(mixHash(seed, uint64_t(i)), uint64_t(j));
    // The top 24 bits fit a float exactly, so the largest result stays below 1.
    return float(h >> 40) / float(1 << 24);
}

float smoothNoise(uint64_t seed, float x, float period) {
    const float u = x / std::max(period, 1e-3f);
    const float i = std::floor(u), f = u - i;
    // The easing is flat at both ends, so neighbouring periods join without a kink. At x = 7.5
    // with period 5, f and s are both 0.5, halfway between the two hashed values.
    const float s = f * f * (3 - 2 * f);
    const float v0 = hash01(seed, int64_t(i)) * 2 - 1, v1 = hash01(seed, int64_t(i) + 1) * 2 - 1;
    return v0 + (v1 - v0) * s;
}

uint64_t hashOutline(const std::vector<Vec2>& outline) {
    uint64_t h = 1469598103934665603ull;
    for (const Vec2& p : outline) {
        uint32_t bits[2];
        std::memcpy(&bits[0], &p.x, 4);
        std::memcpy(&bits[1], &p.y, 4);
        // Works on the raw bits in order, so the same shape listed from another corner hashes
        // differently.
        h = (h ^ bits[0]) * 1099511628211ull;
        h = (h ^ bits[1]) * 1099511628211ull;
    }
    return h;
}

}  // namespace wl
