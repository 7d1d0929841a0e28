/*
 * Turns a box's size and offset into a four-cornered convex shape in body space, and reports a
 * change of shape only when the size really differs.
 */
#include "engine/physics/box_collider.h"

#include <cmath>
#include <string>

namespace wl {

void BoxCollider::describe(Describer<BoxCollider>& d) {
    describeCollider(d);
    d.field("size", &BoxCollider::size_);
}

void BoxCollider::setSize(Vec2 s) {
    if (s == size_.v) return;
    size_.v = s;
    shapeChanged();
}

bool BoxCollider::buildShapes(ShapeSink& sink) const {
    const Vec2 s = size_.v;
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !(s.x > 0) || !(s.y > 0)) {
        sink.fail("a box of size (" + std::to_string(s.x) + ", " + std::to_string(s.y) +
                  "); both sides must be above zero");
        return false;
    }
    // Corners lie half a size from the offset: size (2, 1) gives x from -1 to 1 and y from -0.5 to
    // 0.5.
    const Vec2 h = s * 0.5f;
    Vec2 pts[4] = {sink.toBody(offset_ + Vec2{-h.x, -h.y}), sink.toBody(offset_ + Vec2{h.x, -h.y}),
                   sink.toBody(offset_ + Vec2{h.x, h.y}), sink.toBody(offset_ + Vec2{-h.x, h.y})};
    return sink.addConvex(pts, 4);
}

}  // namespace wl
