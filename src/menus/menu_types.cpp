#include "menus/menu_types.h"

#include "engine/core/reflect.h"
#include "menus/control_hints.h"
#include "menus/game_menu.h"
#include "menus/load_scene_on_start.h"
#include "menus/main_menu.h"

namespace wl {

void registerMenuTypes(TypeRegistry& r) {
    r.add<GameMenu>();
    r.add<MainMenu>();
    r.add<LoadSceneOnStart>();
    r.add<ControlHints>();
}

}  // namespace wl
