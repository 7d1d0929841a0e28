#pragma once
// A minimal wheel driver without run logic: gas and brake (or the horizontal axis) move one shared
// wheel speed that decays every frame; Escape reloads the scene.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class PlayerController : public Component {
    WL_COMPONENT(PlayerController)
  public:
    std::vector<Ref<SceneObject>> _wheels;  // each carries a wheel joint
    float currentSpeed = 0;

    static constexpr float kDecay = 10;
    static constexpr float kStep = 15;

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<PlayerController>& d);

  private:
    void driveWheels(float speed);

    float maxSpeed = 0;
    Input::ButtonId jump_ = -1, brake_ = -1;
};

}  // namespace wl
