#pragma once
// Holds its object where it was laid out (local position, world depth) and turns it with another
// object, keeping the angle between the two they had at the start.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class LanternFixer : public Component {
    WL_COMPONENT(LanternFixer)
  public:
    LanternFixer() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    Ref<SceneObject> DirectionTarget;
    Vec3 mInitLocalPos;
    float mInitZ = 0;
    Vec3 mInitAngleDelta;  // own angles minus the target's (only the view axis turns in this game)

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<LanternFixer>& d);
};

}  // namespace wl
