/*
 * Makes the physics components known to the type registry and gives the asset services a check for
 * material names. The names come from physics.json in the data directory.
 */
#include "engine/physics/physics_types.h"

#include <filesystem>
#include <memory>

#include "engine/core/reflect.h"
#include "engine/core/services.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/distance_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/push_field.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/slider_joint.h"
#include "engine/physics/wheel_joint.h"

namespace wl {

void registerPhysicsTypes(TypeRegistry& r) {
    r.add<RigidBody>();
    r.add<BoxCollider>();
    r.add<CircleCollider>();
    r.add<CapsuleCollider>();
    r.add<PolygonCollider>();
    r.add<HingeJoint>();
    r.add<FixedJoint>();
    r.add<DistanceJoint>();
    r.add<WheelJoint>();
    r.add<SliderJoint>();
    r.add<PushField>();
}

// An empty string means no error, which includes having no data directory or no settings file; the
// material check is then left as it was. A failed existence test counts as a missing file.
std::string loadPhysicsMaterialNames(Services& services) {
    std::string path = services.dataDir + "/physics.json";
    std::error_code ec;
    if (services.dataDir.empty() || !std::filesystem::exists(path, ec)) return {};
    auto r = loadPhysicsSettings(path);
    if (!r) return "physics settings: " + r.error;
    // Shared ownership keeps the settings alive as long as the callback that captures them, and
    // copies of the callback use the same table.
    auto settings = std::make_shared<PhysicsSettings>(std::move(*r.settings));
    services.assets.material = [settings](std::string_view name) {
        return settings->material(name) != nullptr;
    };
    return {};
}

}  // namespace wl
