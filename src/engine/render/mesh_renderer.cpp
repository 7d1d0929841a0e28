#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/scene_object.h"
#include "engine/render/geometry.h"
#include "engine/render/mesh_filter.h"

namespace wl {

namespace {

uint64_t hashMesh(const MeshFilter& f) {
    // FNV-1a: cheap to check each frame, and re-cutting a long terrain is not.
    uint64_t h = 1469598103934665603ull ^ (f.vertices.size() * 31 + f.triangles.size());
    auto mix = [&](uint32_t b) { h = (h ^ b) * 1099511628211ull; };
    for (auto& v : f.vertices) {
        uint32_t bits[2];
        std::memcpy(&bits[0], &v.x, 4);
        std::memcpy(&bits[1], &v.y, 4);
        mix(bits[0]);
        mix(bits[1]);
    }
    for (int t : f.triangles) mix(uint32_t(t));
    return h;
}

// Keeps the part of a convex polygon on one side of an axis-aligned line. The crossing point of an
// edge is computed from its end points in a fixed order, so two pieces that share the edge (across
// a cell boundary, or two triangles along a common side) get the very same point: no cracks.
void clipAxis(const std::vector<Vec2>& in, int axis, float at, bool keepBelow, std::vector<Vec2>& out) {
    out.clear();
    size_t n = in.size();
    auto coord = [axis](Vec2 p) { return axis == 0 ? p.x : p.y; };
    auto keep = [&](Vec2 p) { return keepBelow ? coord(p) <= at : coord(p) >= at; };
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = in[i], b = in[(i + 1) % n];
        bool ka = keep(a), kb = keep(b);
        if (ka) out.push_back(a);
        if (ka != kb) {
            Vec2 p = a, q = b;
            if (q.x < p.x || (q.x == p.x && q.y < p.y)) std::swap(p, q);
            float t = (at - coord(p)) / (coord(q) - coord(p));
            Vec2 x = p + (q - p) * t;
            if (axis == 0)
                x.x = at;
            else
                x.y = at;
            out.push_back(x);
        }
    }
}

// Every turn the same way, and one round in all (a star turns the same way too, twice round).
bool convex(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    float sign = 0, turned = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        Vec2 u = b - a, w = c - b;
        float cross = u.x * w.y - u.y * w.x;
        if (cross != 0) {
            if (sign == 0) sign = cross;
            if ((cross > 0) != (sign > 0)) return false;
        }
        turned += std::atan2(cross, u.dot(w));
    }
    return sign != 0 && std::fabs(std::fabs(turned) - 2 * kPi) < 0.01f;
}

}  // namespace

MeshFilter* MeshRenderer::filter() {
    MeshFilter* f = filter_.get();
    if (!f) {
        f = object().get<MeshFilter>();
        filter_ = f;
    }
    return f;
}

const MeshRenderer::Geometry& MeshRenderer::geometry(const MeshFilter& f) {
    uint64_t h = hashMesh(f);
    if (h == key_ && !geom_.vertices.empty()) return geom_;
    key_ = h;
    geom_ = {};
    std::vector<Vec2> p;
    p.reserve(f.vertices.size());
    for (auto& v : f.vertices) p.push_back(v.xy());
    std::vector<int> tris;
    if (!f.triangles.empty()) {
        for (int t : f.triangles)
            if (t < 0 || size_t(t) >= p.size()) return geom_;  // a broken mesh draws nothing
        tris = f.triangles;
    } else {
        triangulate(p.data(), int(p.size()), tris);
        if (p.size() <= 16 && convex(p)) geom_.hull = p;
    }
    // Pieces are gathered with their column first, then laid out column by column.
    struct Piece {
        int column;
        int first, count;  // in `pts`
    };
    std::vector<Piece> cut;
    std::vector<Vec2> pts;
    std::vector<Vec2> piece, tmp;
    auto keep = [&](int column, const Vec2* q, int n) {
        cut.push_back({column, int(pts.size()), n});
        pts.insert(pts.end(), q, q + n);
    };
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        Vec2 a = p[size_t(tris[t])], b = p[size_t(tris[t + 1])], c = p[size_t(tris[t + 2])];
        float lx = std::min({a.x, b.x, c.x}), hx = std::max({a.x, b.x, c.x});
        float ly = std::min({a.y, b.y, c.y}), hy = std::max({a.y, b.y, c.y});
        int i0 = int(std::floor(lx / kCell)), i1 = int(std::floor(hx / kCell));
        int j0 = int(std::floor(ly / kCell)), j1 = int(std::floor(hy / kCell));
        if (i0 == i1 && j0 == j1) {
            // Within one cell already.
            const Vec2 q[3] = {a, b, c};
            keep(i0, q, 3);
            continue;
        }
        std::vector<Vec2> tri{a, b, c};
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                clipAxis(tri, 0, float(i) * kCell, false, piece);
                clipAxis(piece, 0, float(i + 1) * kCell, true, tmp);
                clipAxis(tmp, 1, float(j) * kCell, false, piece);
                clipAxis(piece, 1, float(j + 1) * kCell, true, tmp);
                piece.swap(tmp);
                if (piece.size() < 3 || std::fabs(signedArea2(piece.data(), int(piece.size()))) < 1e-9f)
                    continue;
                keep(i, piece.data(), int(piece.size()));
            }
    }
    std::stable_sort(cut.begin(), cut.end(), [](const Piece& x, const Piece& y) { return x.column < y.column; });
    geom_.vertices.reserve(pts.size());
    for (const Piece& pc : cut) {
        if (geom_.columns.empty() || geom_.columns.back().i != pc.column) {
            const int v = int(geom_.vertices.size()), t = int(geom_.triangles.size());
            geom_.columns.push_back({pc.column, v, v, t, t});
        }
        Geometry::Column& col = geom_.columns.back();
        int base = int(geom_.vertices.size());
        geom_.vertices.insert(geom_.vertices.end(), pts.begin() + pc.first, pts.begin() + pc.first + pc.count);
        for (int k = 1; k + 1 < pc.count; ++k) {
            geom_.triangles.insert(geom_.triangles.end(), {base, base + k, base + k + 1});
            geom_.local.insert(geom_.local.end(), {base - col.vBegin, base + k - col.vBegin, base + k + 1 - col.vBegin});
        }
        geom_.pieces.push_back({base, pc.count});
        col.vEnd = int(geom_.vertices.size());
        col.tEnd = int(geom_.triangles.size());
    }
    return geom_;
}

}  // namespace wl
