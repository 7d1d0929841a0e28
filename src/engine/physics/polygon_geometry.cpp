/*
 * Checks closed paths and cuts them into convex pieces, working on plain point lists with no
 * shared state. A path is meant to go through clean, then pathFault, which uses convexHull,
 * isSimple and signedArea2 to refuse what cannot be cut. convexPieces then triangulates the ring
 * and merges the triangles back into larger convex rings. The last point joins the first
 * implicitly, so a ring does not repeat it.
 */
#include "engine/physics/polygon_geometry.h"

#include <algorithm>
#include <cmath>

namespace wl::polygon {

namespace {

// Twice the signed area of triangle o, a, b: positive when the way from o by a to b turns left.
// For (0,0), (1,0), (0,1) it is 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Compares with exact zero, so a nearly straight triple still counts as a turn.
int orient(Vec2 a, Vec2 b, Vec2 c) {
    float v = cross(a, b, c);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Only a bounding box test, so it means something only for a p already known to lie on the line
// through a and b.
bool onSegment(Vec2 a, Vec2 b, Vec2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// The first test finds segments whose ends lie on different sides of each other, a T-shaped touch
// included. The four after it handle ends lying on the other segment's line, such as two
// overlapping segments of one line, where all four orientations are 0.
bool segmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
    if (o1 != o2 && o3 != o4) return true;
    if (o1 == 0 && onSegment(a, b, c)) return true;
    if (o2 == 0 && onSegment(a, b, d)) return true;
    if (o3 == 0 && onSegment(c, d, a)) return true;
    if (o4 == 0 && onSegment(c, d, b)) return true;
    return false;
}

bool pointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise triangle; points on an edge count as inside (so no ear swallows them).
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Corners that run straight on have a cross product of 0 and pass, so merged pieces may keep such
// points.
bool isConvexCcw(const std::vector<Vec2>& p) {
    size_t n = p.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        if (cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
    return true;
}

}  // namespace

// Shoelace sum over the edges, the closing one included. The square (0,0), (1,0), (1,1), (0,1)
// adds 0 + 1 + 1 + 0 = 2, twice its area; walked the other way it gives -2. An empty path gives 0.
float signedArea2(const std::vector<Vec2>& p) {
    float a = 0;
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

bool allFinite(const std::vector<Vec2>& p) {
    for (auto& v : p)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    return true;
}

// Each point is compared with the last one kept, not the last one read, so a run of tiny steps is
// thinned rather than lost. With weld 0.01 and x at 0, 0.006 and 0.012, the middle point goes and
// the third stays. Points at the end that lie close to the first are then removed, leaving at
// least one.
std::vector<Vec2> clean(const std::vector<Vec2>& p, float weld) {
    std::vector<Vec2> out;
    out.reserve(p.size());
    const float w2 = weld * weld;
    for (const Vec2& v : p) {
        if (!out.empty() && (v - out.back()).sqrLength() <= w2) continue;
        out.push_back(v);
    }
    while (out.size() > 1 && (out.back() - out.front()).sqrLength() <= w2) out.pop_back();
    return out;
}

std::vector<Vec2> dropCollinear(const std::vector<Vec2>& p, float tolerance) {
    std::vector<Vec2> out = p;
    // Passes repeat until nothing changes, because removing a point gives its neighbours a new
    // corner to judge. Three points are always left alone.
    for (bool changed = true; changed && out.size() > 3;) {
        changed = false;
        for (size_t i = 0; i < out.size() && out.size() > 3;) {
            const size_t n = out.size();
            Vec2 a = out[(i + n - 1) % n], b = out[i], c = out[(i + 1) % n];
            // Dividing the cross product by both edge lengths gives the sine of the turn, so
            // scaling the test by len makes the tolerance an angle that does not depend on the
            // path's size.
            float len = (b - a).length() * (c - b).length();
            // Only points the path runs straight through; a point where it turns back is a fault
            // that isSimple reports.
            if (std::fabs(cross(a, b, c)) <= tolerance * len && (b - a).dot(c - b) > 0) {
                // The index stays put: the following point has moved into this place and is tested
                // next.
                out.erase(out.begin() + long(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
    return out;
}

bool isSimple(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    // Sort edges by their left end so only edges whose x ranges overlap are compared.
    struct Edge {
        float minX, maxX;
        size_t i;
    };
    std::vector<Edge> edges(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % n];
        edges[i] = {std::min(a.x, b.x), std::max(a.x, b.x), i};
    }
    // Equal left ends are ordered by index, so the order does not depend on how the sort treats
    // ties.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        return a.minX < b.minX || (a.minX == b.minX && a.i < b.i);
    });
    for (size_t e = 0; e < n; ++e) {
        const Edge& E = edges[e];
        // Once an edge starts right of E's right end, so do the ones after it, and the scan can
        // stop.
        for (size_t f = e + 1; f < n && edges[f].minX <= E.maxX; ++f) {
            size_t i = E.i, j = edges[f].i;
            Vec2 a = p[i], b = p[(i + 1) % n], c = p[j], d = p[(j + 1) % n];
            bool iThenJ = (i + 1) % n == j, jThenI = (j + 1) % n == i;
            if (iThenJ || jThenI) {
                // Neighbours share one point; they are at fault only when they fold back onto each other.
                Vec2 s = iThenJ ? b : a;
                Vec2 far1 = iThenJ ? a : b;
                Vec2 far2 = iThenJ ? d : c;
                // Both far ends lie on one line and on the same side of the shared point. With s
                // at (0,0) and far ends (2,0) and (1,0) the orientation is 0 and the dot product
                // 2, so the path folds back.
                if (orient(s, far1, far2) == 0 && (far1 - s).dot(far2 - s) > 0) return false;
                continue;
            }
            if (segmentsMeet(a, b, c, d)) return false;
        }
    }
    return true;
}

// The order decides the message: a flat path that doubles back, such as (0,0), (2,0), (1,0), has a
// hull of zero area and is called flat before isSimple can call it crossing. The last test finds
// simple rings that enclose almost nothing though their hull is wide. The text returned is a
// literal and needs no freeing.
const char* pathFault(const std::vector<Vec2>& p, float minArea2) {
    if (p.size() < 3) return "it has no area (fewer than three distinct points)";
    if (std::fabs(signedArea2(convexHull(p, 0))) < minArea2)
        return "it has no area (all its points lie on one line)";
    if (!isSimple(p)) return "it crosses itself";
    if (std::fabs(signedArea2(p)) < minArea2) return "it has no area";
    return nullptr;
}

// Expects a simple ring. A ring of n points gives n - 2 counter-clockwise triples, or one fewer
// when the last triangle is flat. On false, tris may hold the ears cut so far.
bool triangulate(const std::vector<Vec2>& pts, std::vector<int>& tris) {
    const int n = int(pts.size());
    tris.clear();
    if (n < 3) return false;
    std::vector<int> idx(n);
    // A clockwise ring is walked backwards, so the corner tests can assume counter-clockwise order
    // while the indices still refer to pts.
    if (signedArea2(pts) >= 0)
        for (int i = 0; i < n; ++i) idx[i] = i;
    else
        for (int i = 0; i < n; ++i) idx[i] = n - 1 - i;
    // Ear clipping on a counter-clockwise ring; an ear holds no other ring point.
    int guard = 0;
    while (idx.size() > 3 && guard < n * n + 16) {
        ++guard;
        const int m = int(idx.size());
        bool clipped = false;
        for (int k = 0; k < m; ++k) {
            int i0 = idx[(k + m - 1) % m], i1 = idx[k], i2 = idx[(k + 1) % m];
            Vec2 a = pts[i0], b = pts[i1], c = pts[i2];
            // A reflex or straight corner cannot be an ear.
            if (cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (int q = 0; q < m && empty; ++q) {
                int iq = idx[q];
                if (iq == i0 || iq == i1 || iq == i2) continue;
                Vec2 v = pts[iq];
                // A different index at the same position as a corner would count as lying on an
                // edge and block the ear, so it is passed over.
                if (v == a || v == b || v == c) continue;
                if (pointInTriangle(v, a, b, c)) empty = false;
            }
            if (!empty) continue;
            tris.push_back(i0);
            tris.push_back(i1);
            tris.push_back(i2);
            idx.erase(idx.begin() + k);
            clipped = true;
            break;
        }
        // Each round either cuts one ear or ends here, so the ring shrinks every time.
        if (!clipped) return false;
    }
    if (idx.size() == 3) {
        if (cross(pts[idx[0]], pts[idx[1]], pts[idx[2]]) > 0) {
            tris.push_back(idx[0]);
            tris.push_back(idx[1]);
            tris.push_back(idx[2]);
        }
    }
    return true;
}

// Returns no pieces when the triangulation gives up.
std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& p, int maxVertices) {
    std::vector<std::vector<Vec2>> pieces;
    std::vector<int> tris;
    if (!triangulate(p, tris)) return pieces;
    // Each piece is a ring of point indices; merge neighbours across a shared edge while the result
    // stays convex and small enough (greedy, in triangle order, so the outcome is reproducible).
    std::vector<std::vector<int>> rings;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) rings.push_back({tris[t], tris[t + 1], tris[t + 2]});
    auto toPoints = [&](const std::vector<int>& r) {
        std::vector<Vec2> out;
        out.reserve(r.size());
        for (int i : r) out.push_back(p[size_t(i)]);
        return out;
    };
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t a = 0; a < rings.size() && !merged; ++a) {
            for (size_t b = a + 1; b < rings.size() && !merged; ++b) {
                auto& ra = rings[a];
                auto& rb = rings[b];
                // The two ends of the shared edge are counted in both rings, hence the 2: two
                // triangles join into 3 + 3 - 2 = 4 points.
                if (int(ra.size() + rb.size()) - 2 > maxVertices) continue;
                // Find an edge u->v of a that is v->u in b.
                for (size_t i = 0; i < ra.size() && !merged; ++i) {
                    int u = ra[i], v = ra[(i + 1) % ra.size()];
                    for (size_t j = 0; j < rb.size(); ++j) {
                        if (rb[j] != v || rb[(j + 1) % rb.size()] != u) continue;
                        // Splice: a up to u, then b's points after u round to before v, then v onward.
                        std::vector<int> ring;
                        // With a = 0,1,2 and b = 0,2,3 the shared edge is 2 to 0 in a. The parts
                        // are 0,1,2 from a, then 3 from b, giving 0,1,2,3.
                        for (size_t k = 0; k <= i; ++k) ring.push_back(ra[k]);
                        for (size_t k = 2; k < rb.size(); ++k) ring.push_back(rb[(j + k) % rb.size()]);
                        for (size_t k = i + 1; k < ra.size(); ++k) ring.push_back(ra[k]);
                        if (isConvexCcw(toPoints(ring))) {
                            ra = std::move(ring);
                            // b lies after a, so the erase leaves ra in place but makes rb stale;
                            // merged ends the loops before rb is used again, and the search
                            // restarts from the first pair.
                            rings.erase(rings.begin() + long(b));
                            merged = true;
                        }
                        break;
                    }
                }
            }
        }
    }
    for (auto& r : rings) pieces.push_back(toPoints(r));
    return pieces;
}

// Sorts the points by x, then y, and builds the lower chain left to right and the upper one back,
// popping points that do not turn left, straight ones included. The weld test is strict, so a weld
// of 0 merges nothing. Fewer than three remaining points give an empty hull.
std::vector<Vec2> convexHull(const std::vector<Vec2>& in, float weld) {
    std::vector<Vec2> pts;
    const float w2 = weld * weld;
    for (const Vec2& v : in) {
        bool unique = true;
        for (const Vec2& u : pts)
            if ((v - u).sqrLength() < w2) {
                unique = false;
                break;
            }
        if (unique) pts.push_back(v);
    }
    if (pts.size() < 3) return {};
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> h(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // t keeps the upper chain from popping into the finished lower one, whose last point is its
    // start.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    // The upper chain ends on the starting point again, so the repeat is cut off.
    h.resize(k > 0 ? k - 1 : 0);
    return h;
}

}  // namespace wl::polygon
