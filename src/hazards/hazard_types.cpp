/*
 * Hands the component classes to the type registry, one add per class; a new one needs its include
 * and its line here.
 */
#include "hazards/hazard_types.h"

#include "engine/core/reflect.h"
#include "hazards/box_damage.h"
#include "hazards/flammable.h"
#include "hazards/furniture.h"
#include "hazards/items_tnt.h"
#include "hazards/lantern_fixer.h"
#include "hazards/level_trigger.h"
#include "hazards/mover.h"
#include "hazards/rope.h"
#include "hazards/tnt_vehicle.h"
#include "hazards/torch.h"

namespace wl {

// HazardStats has no line because it is a scene module, not a component.
void registerHazardTypes(TypeRegistry& r) {
    r.add<ItemsTnt>();
    r.add<TntVehicle>();
    r.add<Torch>();
    r.add<Flammable>();
    r.add<BoxDamage>();
    r.add<Furniture>();
    r.add<Rope>();
    r.add<LanternFixer>();
    r.add<Mover>();
    r.add<LevelTrigger>();
}

}  // namespace wl
