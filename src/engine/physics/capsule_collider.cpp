#include "engine/physics/capsule_collider.h"

#include <cmath>
#include <string>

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

// A box between two circles, each end a half circle of the short side's width.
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
    Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
    Vec2 pts[4] = {
        sink.toBody(offset_ - axis * half - side * r), sink.toBody(offset_ + axis * half - side * r),
        sink.toBody(offset_ + axis * half + side * r), sink.toBody(offset_ - axis * half + side * r)};
    bool ok = sink.addConvex(pts, 4);
    ok = sink.addCircle(sink.toBody(offset_ + axis * half), r * radiusScale) && ok;
    ok = sink.addCircle(sink.toBody(offset_ - axis * half), r * radiusScale) && ok;
    return ok;
}

}  // namespace wl
