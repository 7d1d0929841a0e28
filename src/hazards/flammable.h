#pragma once
// A prop that catches fire when it enters an "Oil" trigger: the scene's flames for objects burn on it
// for 5 seconds, after which it can catch fire again.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class Flammable : public Component {
    WL_COMPONENT(Flammable)
  public:
    Flammable() {
        wantHooks(0);
        wantEvents(kTriggerBegin);
    }
    static constexpr float kBurnSeconds = 5;

    // The flames burning on it now (reads as none once they are gone).
    SceneObject* fire() const { return _fire.get(); }

    void onTriggerBegin(Collider& other) override;

  private:
    Ref<SceneObject> _fire;
};

}  // namespace wl
