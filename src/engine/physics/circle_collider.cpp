/*
 * Gives the Collider base a circle to build and asks for a rebuild when the radius changes.
 */
#include "engine/physics/circle_collider.h"

#include <algorithm>
#include <cmath>

namespace wl {

void CircleCollider::describe(Describer<CircleCollider>& d) {
    describeCollider(d);
    d.field("radius", &CircleCollider::radius_);
}

void CircleCollider::setRadius(float r) {
    if (r == radius_.v) return;
    radius_.v = r;
    shapeChanged();
}

bool CircleCollider::buildShapes(ShapeSink& sink) const {
    Vec2 s = sink.scale();
    // The larger axis wins and mirroring is ignored: scale (-2, 1) with radius 0.5 gives a circle
    // of radius 1.
    float k = std::max(std::fabs(s.x), std::fabs(s.y));
    return sink.addCircle(sink.toBody(offset_), radius_.v * k);
}

}  // namespace wl
