/*
 * Hands the registry it is given the component classes of this folder, one add for each class, so
 * that the loader can build them from a type name in content.
 */
#include "vehicles/vehicle_types.h"

#include "engine/core/reflect.h"
#include "vehicles/bullet.h"
#include "vehicles/car_controller.h"
#include "vehicles/car_controller_ai.h"
#include "vehicles/car_nitro.h"
#include "vehicles/chassis.h"
#include "vehicles/chassis_connect.h"
#include "vehicles/engine_sound.h"
#include "vehicles/impact_sound.h"
#include "vehicles/lopasti.h"
#include "vehicles/nitro.h"
#include "vehicles/panzer.h"
#include "vehicles/pedal.h"
#include "vehicles/player_controller.h"
#include "vehicles/rampa.h"
#include "vehicles/shell_burst.h"
#include "vehicles/up.h"
#include "vehicles/wheel_effects.h"

namespace wl {

// A new vehicle component needs its header above and its own add here; the loader refuses a type
// name it does not find, as an unknown component type.
void registerVehicleTypes(TypeRegistry& r) {
    r.add<carController>();
    r.add<ChassisConnect>();
    r.add<carControllerAi>();
    r.add<Nitro>();
    r.add<PlayerController>();
    r.add<Chassis>();
    r.add<Panzer>();
    r.add<Bullet>();
    r.add<ShellBurst>();
    r.add<WheelEffects>();
    r.add<CarNitro>();
    r.add<Pedal>();
    r.add<Lopasti>();
    r.add<Rampa>();
    r.add<Up>();
    r.add<EngineSound>();
    r.add<ImpactSound>();
}

}  // namespace wl
