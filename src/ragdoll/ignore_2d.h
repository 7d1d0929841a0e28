#pragma once
// Stops chosen colliders of one group hitting each other, before the first frame: every box against
// every circle and polygon, every circle against every polygon, and circle pairs (i, j > i) only for
// i below the number of boxes. Box pairs and polygon pairs are left alone.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace wl {

class BoxCollider;
class CircleCollider;
class PolygonCollider;

class Ignore2D : public Component {
    WL_COMPONENT(Ignore2D)
  public:
    Ignore2D() {
        wantHooks(0);
        wantEvents(0);
    }
    std::vector<Ref<BoxCollider>> _box;
    std::vector<Ref<CircleCollider>> _circle;
    std::vector<Ref<PolygonCollider>> _poly;

    void IgnoreBody();
    void onStart() override;

    static void describe(Describer<Ignore2D>& d);
};

}  // namespace wl
