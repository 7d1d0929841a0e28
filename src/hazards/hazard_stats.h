#pragma once
// What the level's hazards did this run, for the run report: kept by the scene, so it outlives the
// crates that went off (they are gone two seconds after their blast).
#include <cstdint>

#include "engine/core/scene.h"

namespace wl {

class HazardStats : public SceneModule {
  public:
    explicit HazardStats(Scene&) {}
    int32_t explosions = 0;  // crates gone off
};

}  // namespace wl
