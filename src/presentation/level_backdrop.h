#pragma once
// The level scene's far background: the parallax layers and the sky colour of the level being built,
// put under this object (the camera) when the scene starts. Levels past the end of the list take
// its last entry.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class LevelBackdrop : public Component {
    WL_COMPONENT(LevelBackdrop)
  public:
    LevelBackdrop() {
        wantHooks(0);
        wantEvents(0);
    }
    std::vector<TemplateRef> backdrops;  // by level
    std::vector<Color> skies;            // by level: the camera's background
    Ref<SceneObject> spawned;

    void onStart() override;

    static void describe(Describer<LevelBackdrop>& d) {
        d.field("backdrops", &LevelBackdrop::backdrops).field("skies", &LevelBackdrop::skies);
    }
};

}  // namespace wl
