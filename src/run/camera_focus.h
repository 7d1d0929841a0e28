#pragma once
// A plain follower: closes 30 % of the distance to its target every frame, keeping its own depth.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class CameraFocus : public Component {
    WL_COMPONENT(CameraFocus)
  public:
    Ref<SceneObject> FocusTarget;

    void onFrame() override;

    static void describe(Describer<CameraFocus>& d);
};

}  // namespace wl
