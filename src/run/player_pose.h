#pragma once
// Inside a vehicle template: the alternative arrangements of the rider, one shown at a time.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class PlayerPose : public Component {
    WL_COMPONENT(PlayerPose)
  public:
    std::vector<Ref<SceneObject>> _pose;
    int32_t curPose = 0;

    void NextPose();
    void BackPose();
    void ShowPose(int count);

    // Every time it becomes active (also while its vehicle is being spawned) it shows the saved pose.
    void onEnable() override;

    static void describe(Describer<PlayerPose>& d);
};

}  // namespace wl
