#pragma once
// A capsule filling `size` (width, height): a box with round ends along its long direction, built as
// one stretched octagon whose faces lie on that outline.
// Vertical: the round ends are at the top and bottom; horizontal: at the sides.
#include "engine/physics/collider.h"

namespace wl {

enum class CapsuleDirection { Vertical = 0, Horizontal = 1 };

template <>
struct FieldCodec<CapsuleDirection> {
    static constexpr const char* kind = "a capsule direction \"vertical\" or \"horizontal\"";
    static bool read(CapsuleDirection& f, const JsonValue& v, BindContext& ctx);
};

class CapsuleCollider : public Collider {
    WL_COMPONENT(CapsuleCollider)
  public:
    Vec2 size() const { return size_.v; }
    void setSize(Vec2 s);
    CapsuleDirection direction() const { return direction_; }
    void setDirection(CapsuleDirection d);
    static void describe(Describer<CapsuleCollider>& d);

  protected:
    bool buildShapes(ShapeSink& sink) const override;

  private:
    ShapeSize size_{{0.5f, 1}};
    CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

}  // namespace wl
