#pragma once
// Builds the chosen level of the level scene from its list of level templates.
#include <cstdint>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class LevelManager : public Component {
    WL_COMPONENT(LevelManager)
  public:
    std::vector<TemplateRef> levels;
    Ref<SceneObject> _level;  // the level spawned last
    int32_t curLevel = 0;     // the level built at scene load

    // Replaces the current level by a copy of levels[_count] at the origin.
    void AddLevel(int _count);

    void onCreate() override;

    static void describe(Describer<LevelManager>& d);

  private:
    // A level that cannot be finished is a level-design fault worth a line at load.
    void warnWithoutFinish(int index);
};

}  // namespace wl
