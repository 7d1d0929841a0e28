#pragma once
// A switching ramp: two solid shapes, the first in force until something on the vehicle layer (9)
// enters the ramp's trigger, then the second for good. `_looks` (optional) are the drawings of the
// two shapes, shown with them.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/physics/polygon_collider.h"

namespace wl {

class Rampa : public Component {
    WL_COMPONENT(Rampa)
  public:
    Rampa() {
        wantHooks(0);
        wantEvents(kTriggerBegin);
    }
    std::vector<Ref<PolygonCollider>> _rampa;  // [0] before, [1] after
    std::vector<Ref<SceneObject>> _looks;      // drawn with shape 0 and shape 1

    bool switched() const { return switched_; }

    void onStart() override;
    void onTriggerBegin(Collider& other) override;

    static void describe(Describer<Rampa>& d);

  private:
    void show(size_t shape);
    bool switched_ = false;
};

}  // namespace wl
