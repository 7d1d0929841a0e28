#pragma once
// Plane geometry for drawing: affine maps, polygon triangulation and convex clipping.
#include <vector>

#include "engine/core/math.h"

namespace wl {

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyDir(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // (this * o)(p) = this(o(p)).
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float det() const { return a * d - b * c; }
    // The largest stretch of a unit length (for choosing how finely to cut curves).
    float maxScale() const {
        float sx = std::sqrt(a * a + b * b), sy = std::sqrt(c * c + d * d);
        return sx > sy ? sx : sy;
    }
    static Affine2 translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Scale, then rotate (degrees, counter-clockwise), then translate.
    static Affine2 trs(Vec2 t, float deg, Vec2 s) {
        float cs = std::cos(deg * kDeg2Rad), sn = std::sin(deg * kDeg2Rad);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
};

// Twice the signed area (positive for counter-clockwise in a y-up frame).
float signedArea2(const Vec2* p, int n);

// Ear clipping of a simple polygon of either winding. Appends index triples to `out`. Returns false
// (after falling back to a fan) when the outline is not simple enough to clip.
bool triangulate(const Vec2* p, int n, std::vector<int>& out);

// Sutherland-Hodgman: clips `subject` against the convex polygon `clip` (either winding).
void clipConvex(const std::vector<Vec2>& subject, const Vec2* clip, int m, std::vector<Vec2>& out);

// A convex polygon of up to 16 points clipped against a convex polygon of up to 16 points (either
// winding), with no allocation: for cutting many small pieces per frame. `out` needs room for 32
// points. Returns the number of points in `out`.
int clipToConvex(const Vec2* poly, int n, const Vec2* clip, int m, Vec2* out);

// Clips a polygon against the half plane n.p <= dist.
void clipHalfPlane(const std::vector<Vec2>& subject, Vec2 n, float dist, std::vector<Vec2>& out);

}  // namespace wl
