/*
 * Loads the main menu, not a level, if there is a scene manager.
 */
#include "menus/lvl_button.h"

#include "engine/core/scene_manager.h"
#include "engine/core/services.h"

namespace wl {

void lvlButton::LoadLevel() {
    if (services().scenes) services().scenes->load(kMenuScene);
}

}  // namespace wl
