#pragma once
// What the tank's gun did this run, for the run report: kept by the scene, so the count survives the
// tank being put back on its tracks (a fresh copy) or broken up.
#include <cstdint>

#include "engine/core/scene.h"

namespace wl {

class ShotStats : public SceneModule {
  public:
    explicit ShotStats(Scene&) {}
    int32_t shots = 0;  // bullets fired
};

}  // namespace wl
