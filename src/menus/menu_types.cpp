/*
 * Hands the menus' component types to the type registry, one call per type. A new menu component
 * needs its header included here and a line of its own in the function.
 */
#include "menus/menu_types.h"

#include "engine/core/reflect.h"
#include "menus/accessibility_options.h"
#include "menus/blood_btn.h"
#include "menus/button_level.h"
#include "menus/buy_level.h"
#include "menus/cam_effect.h"
#include "menus/control_hints.h"
#include "menus/crash_chart.h"
#include "menus/escape_key.h"
#include "menus/game_settings.h"
#include "menus/game_menu.h"
#include "menus/load_scene_on_start.h"
#include "menus/lvl_button.h"
#include "menus/m_menu_respawn.h"
#include "menus/main_menu.h"
#include "menus/menu_style.h"
#include "menus/pre_run_panel.h"
#include "menus/push_level.h"
#include "menus/push_vehicle.h"
#include "menus/respawn_menu.h"
#include "menus/show_on_levels.h"
#include "menus/show_when_worn.h"
#include "menus/sound_options.h"
#include "menus/theatre_link.h"
#include "menus/tracktor_menu.h"

namespace wl {

void registerMenuTypes(TypeRegistry& r) {
    r.add<GameMenu>();
    r.add<MainMenu>();
    r.add<LoadSceneOnStart>();
    r.add<ControlHints>();
    r.add<ButtonLevel>();
    r.add<BuyLevel>();
    // The two badges are added as separate types, while the PurchaseBadge base they share is left
    // out because it is not a component type itself.
    r.add<PushLevel>();
    r.add<PushVehicle>();
    r.add<lvlButton>();
    r.add<CamEffect>();
    r.add<TracktorMenu>();
    r.add<RespawnMenu>();
    r.add<MMenuRespawn>();
    r.add<ShowOnLevels>();
    r.add<ShowWhenWorn>();
    r.add<GameSettings>();
    r.add<SoundOptions>();
    r.add<BloodBtn>();
    r.add<EscapeKey>();
    r.add<PreRunPanel>();
    r.add<AccessibilityOptions>();
    r.add<MenuStyle>();
    r.add<TheatreLink>();
    // Declared in theatre_link.h beside TheatreLink, so it has no include of its own.
    // TheatreRequest from the same header is a scene module and does not belong in this list.
    r.add<KeptRunList>();
    r.add<CrashChart>();
}

}  // namespace wl
