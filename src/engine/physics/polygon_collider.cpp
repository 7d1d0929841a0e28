/*
 * Turns the collider's closed paths into Box2D shapes. The setters replace stored points and
 * report the change through shapeChanged. buildShapes takes each non-empty path into body space,
 * cleans and checks it, then hands it to the sink as one loop for static ground or as convex
 * pieces for a body. A path that fails is reported and skipped.
 */
#include "engine/physics/polygon_collider.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/physics/polygon_geometry.h"

namespace wl {

void PolygonCollider::describe(Describer<PolygonCollider>& d) {
    describeCollider(d);
    d.field("paths", &PolygonCollider::paths_);
}

// An index past the end yields a shared empty path. A reference to a stored path can go stale once
// paths are set again.
const std::vector<Vec2>& PolygonCollider::path(size_t i) const {
    static const std::vector<Vec2> kEmpty;
    return i < paths_.v.size() ? paths_.v[i] : kEmpty;
}

void PolygonCollider::setPath(size_t i, std::vector<Vec2> points) {
    if (paths_.v.size() <= i) paths_.v.resize(i + 1);
    paths_.v[i] = std::move(points);
    shapeChanged();
}

void PolygonCollider::setPaths(std::vector<std::vector<Vec2>> paths) {
    paths_.v = std::move(paths);
    shapeChanged();
}

bool PolygonCollider::buildShapes(ShapeSink& sink) const {
    bool any = false;
    for (size_t i = 0; i < paths_.v.size(); ++i) {
        const auto& src = paths_.v[i];
        if (src.empty()) continue;
        const std::string which =
            "path " + std::to_string(i) + " (" + std::to_string(src.size()) + " points): ";
        std::vector<Vec2> pts;
        pts.reserve(src.size());
        for (const Vec2& p : src) pts.push_back(sink.toBody(p + offset_));
        if (!polygon::allFinite(pts)) {
            sink.fail(which + "a point is not a finite number");
            continue;
        }
        // Welding comes after the move to body space, so the distance is measured on the
        // coordinates the shapes will have.
        pts = polygon::clean(pts, 2 * b2_linearSlop);
        if (const char* fault = polygon::pathFault(pts, 1e-5f)) {
            sink.fail(which + fault);
            continue;
        }
        if (sink.staticGround()) {
            // The call stands left of the || so that it still runs once any is true; swapped,
            // later paths would be skipped.
            any = sink.addLoop(pts.data(), int(pts.size())) || any;
            continue;
        }
        // Points on straight runs would only add triangles and use up the vertex limit of each
        // piece.
        std::vector<Vec2> ring = polygon::dropCollinear(pts, 1e-4f);
        auto pieces = polygon::convexPieces(ring, b2_maxPolygonVertices);
        if (pieces.empty()) {
            sink.fail(which + "it could not be cut into convex pieces");
            continue;
        }
        for (auto& piece : pieces) {
            // Slivers left by cutting are dropped quietly; they carry no area worth colliding with.
            if (std::fabs(polygon::signedArea2(piece)) < 2e-5f) continue;
            any = sink.addConvex(piece.data(), int(piece.size())) || any;
        }
    }
    return any;
}

}  // namespace wl
