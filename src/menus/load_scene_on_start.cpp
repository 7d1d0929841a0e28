#include "menus/load_scene_on_start.h"

#include "engine/core/scene_manager.h"
#include "engine/core/services.h"

namespace wl {

void LoadSceneOnStart::describe(Describer<LoadSceneOnStart>& d) {
    d.field("buildIndex", &LoadSceneOnStart::buildIndex);
}

// The load takes effect between frames, so every other start hook of the scene still runs first.
void LoadSceneOnStart::onStart() {
    if (services().scenes) services().scenes->load(buildIndex);
}

}  // namespace wl
