#pragma once
// Builds the chosen vehicle (with the figure seated in it) from its list of vehicle templates, and
// rebuilds it when the player changes vehicle or pose before the run.
#include <cstdint>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class TransportManager : public Component {
    WL_COMPONENT(TransportManager)
  public:
    std::vector<TemplateRef> transport;
    Ref<SceneObject> curCar;  // the vehicle spawned last; set by code only
    int32_t curPlayer = 0;

    // Choose vehicle `count`: a fresh copy, pose reset to 0, choice remembered.
    void AddCar(int count);
    // A fresh copy of vehicle `count` keeping the saved pose.
    void AddCarPose(int count);

    void onCreate() override;

    static void describe(Describer<TransportManager>& d);

  private:
    // Replaces curCar by a copy of the vehicle; returns the index actually built, -1 for none.
    int respawn(int count);
};

}  // namespace wl
