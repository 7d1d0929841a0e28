#include "engine/physics/capsule_collider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/math.h"

namespace wl {

bool FieldCodec<CapsuleDirection>::read(CapsuleDirection& f, const JsonValue& v, BindContext& ctx) {
    if (v.isString() && v.string == "vertical") return f = CapsuleDirection::Vertical, true;
    if (v.isString() && v.string == "horizontal") return f = CapsuleDirection::Horizontal, true;
    ctx.error(v, "expected a capsule direction \"vertical\" or \"horizontal\"");
    return false;
}

void CapsuleCollider::describe(Describer<CapsuleCollider>& d) {
    describeCollider(d);
    d.field("size", &CapsuleCollider::size_).field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::setSize(Vec2 s) {
    if (s == size_.v) return;
    size_.v = s;
    shapeChanged();
}

void CapsuleCollider::setDirection(CapsuleDirection d) {
    if (d == direction_) return;
    direction_ = d;
    shapeChanged();
}

// One stretched octagon whose faces touch the capsule's outline (Box2D's polygon skin included), so
// that it stands, lies and stacks where a true capsule would; only its eight corners stand out a
// little. A single convex piece instead of a box and two circles: a pile of figures has a third of
// the fixtures and far fewer contacts, and flat faces come to rest where round ends kept rolling.
bool CapsuleCollider::buildShapes(ShapeSink& sink) const {
    const Vec2 s = size_.v;
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !(s.x > 0) || !(s.y > 0)) {
        sink.fail("a capsule of size (" + std::to_string(s.x) + ", " + std::to_string(s.y) +
                  "); both sides must be above zero");
        return false;
    }
    const bool vertical = direction_ == CapsuleDirection::Vertical;
    const float across = vertical ? s.x : s.y;
    const float along = vertical ? s.y : s.x;
    const Vec2 sc = sink.scale();
    const float radiusScale = std::fabs(vertical ? sc.x : sc.y);
    const float r = across * 0.5f;
    const float half = along * 0.5f - r;  // half length of the straight part
    if (half * std::fabs(vertical ? sc.y : sc.x) < 0.001f) {
        float big = std::max(std::fabs(sc.x), std::fabs(sc.y));
        return sink.addCircle(sink.toBody(offset_), std::max(across, along) * 0.5f * big);
    }
    const Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    const Vec2 centre = sink.toBody(offset_);
    const Vec2 top = sink.toBody(offset_ + axis * half);
    Vec2 a = top - centre;
    const float halfBody = std::sqrt(a.x * a.x + a.y * a.y);
    if (!std::isfinite(halfBody) || !(halfBody > 0)) {
        sink.fail("a capsule with a coordinate that is not a finite number");
        return false;
    }
    a = a * (1.0f / halfBody);
    const Vec2 side{a.y, -a.x};
    const float rb = r * radiusScale;
    // Faces at distance rb from the end centres once the skin is added: corners at that over cos 22.5.
    const float skin = b2_polygonRadius;
    const float rho = std::max(rb - skin, 0.5f * rb) / std::cos(kPi / 8);
    Vec2 pts[8];
    for (int i = 0; i < 8; ++i) {
        const float t = kPi / 8 + float(i) * kPi / 4;  // from the side, round the top end, then the bottom
        const Vec2 end = i < 4 ? top : centre - a * halfBody;
        pts[i] = end + side * (std::cos(t) * rho) + a * (std::sin(t) * rho);
    }
    return sink.addConvex(pts, 8);
}

}  // namespace wl
