#pragma once
// A circle of `radius` around the offset; the object's larger scale axis scales it.
#include "engine/physics/collider.h"

namespace wl {

class CircleCollider : public Collider {
    WL_COMPONENT(CircleCollider)
  public:
    float radius() const { return radius_.v; }
    void setRadius(float r);
    static void describe(Describer<CircleCollider>& d);

  protected:
    bool buildShapes(ShapeSink& sink) const override;

  private:
    ShapeRadius radius_{0.5f};
};

}  // namespace wl
