/*
 * Fills one TypeRegistry by handing it to the registration function of each engine area and then
 * of each game area. GameApp calls this in its constructor, before it loads sprites and before the
 * scene manager and content loader exist.
 */
#include "game/game_types.h"

#include "engine/audio/audio_types.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "hazards/hazard_types.h"
#include "menus/menu_types.h"
#include "presentation/presentation_types.h"
#include "ragdoll/ragdoll_types.h"
#include "run/run_types.h"
#include "services/service_types.h"
#include "vehicles/vehicle_types.h"

namespace wl {

void registerGameTypes(TypeRegistry& r) {
    registerPhysicsTypes(r);
    registerRenderTypes(r);
    registerUiTypes(r);
    registerAudioTypes(r);
    registerRunTypes(r);
    registerMenuTypes(r);
    registerPresentationTypes(r);
    registerRagdollTypes(r);
    registerVehicleTypes(r);
    registerHazardTypes(r);
    registerServiceTypes(r);
}

}  // namespace wl
