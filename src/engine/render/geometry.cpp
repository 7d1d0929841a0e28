/*
 * Measures, triangulates and clips polygons given as lists of points. The sign of signedArea2 lets
 * the code take either winding: triangulate walks a clockwise outline backwards, and the two
 * convex clippers flip their edge normals so that these point outward. Inside then means n.p <=
 * dist, and a polygon is cut by one clip edge after another, each cut working on the result of the
 * last.
 */
#include "engine/render/geometry.h"

namespace wl {

float signedArea2(const Vec2* p, int n) {
    float s = 0;
    // j trails i by one and starts at the last point, which closes the outline. The square (0,0),
    // (1,0), (1,1), (0,1) sums to 0 + 0 + 1 + 1 = 2.
    for (int i = 0, j = n - 1; i < n; j = i++) s += p[j].x * p[i].y - p[i].x * p[j].y;
    return s;
}

static float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

static bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise a, b, c; points on the edge count as inside (they would make a bad ear).
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

bool triangulate(const Vec2* p, int n, std::vector<int>& out) {
    if (n < 3) return true;
    if (n == 3) {
        out.insert(out.end(), {0, 1, 2});
        return true;
    }
    std::vector<int> v(static_cast<size_t>(n));
    bool ccw = signedArea2(p, n) >= 0;
    for (int i = 0; i < n; ++i) v[size_t(i)] = ccw ? i : n - 1 - i;
    // out may already hold triples of other shapes; the fallback cuts back to here and drops only
    // those added by this call.
    size_t first = out.size();
    int guard = 2 * n;
    while (v.size() > 3 && guard-- > 0) {
        bool clipped = false;
        int m = int(v.size());
        for (int i = 0; i < m; ++i) {
            int i0 = v[size_t((i + m - 1) % m)], i1 = v[size_t(i)], i2 = v[size_t((i + 1) % m)];
            Vec2 a = p[i0], b = p[i1], c = p[i2];
            float cr = cross(a, b, c);
            if (cr <= 1e-12f) {
                if (std::fabs(cr) <= 1e-12f) {
                    // A straight run: drop the middle point, it adds no area.
                    v.erase(v.begin() + i);
                    clipped = true;
                    break;
                }
                continue;  // reflex
            }
            bool empty = true;
            for (int k = 0; k < m && empty; ++k) {
                int ik = v[size_t(k)];
                if (ik == i0 || ik == i1 || ik == i2) continue;
                // Another index at the same position as a corner would count as inside and block
                // the ear.
                if (p[ik] == a || p[ik] == b || p[ik] == c) continue;
                if (inTriangle(p[ik], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.insert(out.end(), {i0, i1, i2});
            // The erase shifts the indices and makes m stale, so the scan starts again from the
            // first corner.
            v.erase(v.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) {
            // Self-touching or crossing outline: a fan keeps something on screen.
            out.resize(first);
            for (int i = 1; i + 1 < n; ++i) out.insert(out.end(), {0, i, i + 1});
            return false;
        }
    }
    if (v.size() == 3) out.insert(out.end(), {v[0], v[1], v[2]});
    return true;
}

void clipHalfPlane(const std::vector<Vec2>& s, Vec2 n, float dist, std::vector<Vec2>& out) {
    out.clear();
    size_t m = s.size();
    for (size_t i = 0; i < m; ++i) {
        Vec2 a = s[i], b = s[(i + 1) % m];
        float da = n.dot(a) - dist, db = n.dot(b) - dist;
        if (da <= 0) out.push_back(a);
        // The two distances lie on different sides here, so da - db is not zero. With da = -1 and
        // db = 3 the cut is at t = 0.25. A point exactly on the line, with the next one outside,
        // is pushed twice.
        if ((da <= 0) != (db <= 0)) {
            float t = da / (da - db);
            out.push_back(a + (b - a) * t);
        }
    }
}

int clipToConvex(const Vec2* poly, int n, const Vec2* clip, int mc, Vec2* out) {
    Vec2 a[32], b[32];
    n = n > 16 ? 16 : n;
    mc = mc > 16 ? 16 : mc;
    for (int i = 0; i < n; ++i) a[i] = poly[i];
    float sign = signedArea2(clip, mc) >= 0 ? 1.0f : -1.0f;
    for (int e = 0; e < mc && n > 0; ++e) {
        Vec2 p0 = clip[e], p1 = clip[(e + 1) % mc], d = p1 - p0;
        Vec2 nrm = Vec2{d.y, -d.x} * sign;
        float dist = nrm.dot(p0);
        int m = 0;
        // A step adds at most two points, so one that starts below 30 ends at 31 at most, within
        // the 32 places of b.
        for (int i = 0; i < n && m < 30; ++i) {
            Vec2 u = a[i], v = a[(i + 1) % n];
            float du = nrm.dot(u) - dist, dv = nrm.dot(v) - dist;
            if (du <= 0) b[m++] = u;
            if ((du <= 0) != (dv <= 0)) b[m++] = u + (v - u) * (du / (du - dv));
        }
        n = m;
        for (int i = 0; i < n; ++i) a[i] = b[i];
    }
    for (int i = 0; i < n; ++i) out[i] = a[i];
    return n;
}

void clipConvex(const std::vector<Vec2>& subject, const Vec2* clip, int m, std::vector<Vec2>& out) {
    out = subject;
    if (m < 3) {
        out.clear();
        return;
    }
    float sign = signedArea2(clip, m) >= 0 ? 1.0f : -1.0f;
    std::vector<Vec2> tmp;
    for (int i = 0; i < m && !out.empty(); ++i) {
        Vec2 a = clip[i], b = clip[(i + 1) % m];
        Vec2 e = b - a;
        // Outward normal of a counter-clockwise edge is (e.y, -e.x).
        Vec2 nrm = Vec2{e.y, -e.x} * sign;
        clipHalfPlane(out, nrm, nrm.dot(a), tmp);
        out.swap(tmp);
    }
}

}  // namespace wl
