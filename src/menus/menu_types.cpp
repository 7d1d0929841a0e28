#include "menus/menu_types.h"

#include "engine/core/reflect.h"
#include "menus/button_level.h"
#include "menus/buy_level.h"
#include "menus/cam_effect.h"
#include "menus/control_hints.h"
#include "menus/game_menu.h"
#include "menus/load_scene_on_start.h"
#include "menus/lvl_button.h"
#include "menus/m_menu_respawn.h"
#include "menus/main_menu.h"
#include "menus/push_level.h"
#include "menus/push_vehicle.h"
#include "menus/respawn_menu.h"
#include "menus/show_on_levels.h"
#include "menus/tracktor_menu.h"

namespace wl {

void registerMenuTypes(TypeRegistry& r) {
    r.add<GameMenu>();
    r.add<MainMenu>();
    r.add<LoadSceneOnStart>();
    r.add<ControlHints>();
    r.add<ButtonLevel>();
    r.add<BuyLevel>();
    r.add<PushLevel>();
    r.add<PushVehicle>();
    r.add<lvlButton>();
    r.add<CamEffect>();
    r.add<TracktorMenu>();
    r.add<RespawnMenu>();
    r.add<MMenuRespawn>();
    r.add<ShowOnLevels>();
}

}  // namespace wl
