#pragma once
// A box of `size` (width, height) centred on the offset, in the object's local space.
#include "engine/physics/collider.h"

namespace wl {

class BoxCollider : public Collider {
    WL_COMPONENT(BoxCollider)
  public:
    Vec2 size() const { return size_.v; }
    void setSize(Vec2 s);
    static void describe(Describer<BoxCollider>& d);

  protected:
    bool buildShapes(ShapeSink& sink) const override;

  private:
    ShapeSize size_{{1, 1}};
};

}  // namespace wl
