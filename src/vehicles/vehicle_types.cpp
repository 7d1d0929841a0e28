#include "vehicles/vehicle_types.h"

#include "engine/core/reflect.h"
#include "vehicles/car_controller.h"
#include "vehicles/car_controller_ai.h"
#include "vehicles/chassis.h"
#include "vehicles/chassis_connect.h"
#include "vehicles/nitro.h"
#include "vehicles/player_controller.h"

namespace wl {

void registerVehicleTypes(TypeRegistry& r) {
    r.add<carController>();
    r.add<ChassisConnect>();
    r.add<carControllerAi>();
    r.add<Nitro>();
    r.add<PlayerController>();
    r.add<Chassis>();
}

}  // namespace wl
