/*
 * Applies a burst once, at start, to the colliders within `radius`. Those whose object has a rigid
 * body may set off a crate, wake a figure or lose a fixed joint. If at least one body was found, a
 * push field among the children is switched on for `pulseSeconds`.
 */
#include "vehicles/shell_burst.h"

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/push_field.h"
#include "engine/physics/rigid_body.h"
#include "hazards/items_tnt.h"
#include "ragdoll/body.h"
#include "ragdoll/enemy.h"
#include "run/names.h"

namespace wl {

void ShellBurst::describe(Describer<ShellBurst>& d) {
    d.field("radius", &ShellBurst::radius).field("pulseSeconds", &ShellBurst::pulseSeconds);
}

void ShellBurst::onStart() {
    PhysicsWorld& world = scene().module<PhysicsWorld>();
    std::vector<Collider*> found = world.overlapCircle(object().position().xy(), radius);
    // Handles: a crate's blast below may remove or change what was found.
    std::vector<Ref<Collider>> inRange(found.begin(), found.end());
    bool bodies = false;
    for (Ref<Collider>& c : inRange) {
        // An earlier crate's blast may have emptied this handle.
        if (!c) continue;
        SceneObject& o = c->object();
        if (!o.get<RigidBody>()) continue;
        bodies = true;
        if (ItemsTnt* crate = o.get<ItemsTnt>(); crate && !crate->_on) crate->Boom();
        if (Body* part = o.get<Body>(); part && part->_enemy) {
            part->_enemy->sleep = true;
            part->_enemy->WakeUpEnemy(false);
        }
        // Vehicle parts keep their fixed joints here; other objects lose theirs.
        if (o.layer() != names::kLayerVehicle)
            if (FixedJoint* fixed = o.get<FixedJoint>(); fixed && !fixed->removing()) {
                // Disabled as well as handed to the scene for removal; the `removing` test skips
                // joints already on their way out.
                fixed->setEnabled(false);
                scene().remove(fixed);
            }
    }
    if (bodies)
        if (PushField* field = object().getInChildren<PushField>(true)) startRoutine(pulse(field));
}

Routine ShellBurst::pulse(PushField* field) {
    // The routine outlives this call, so a handle rather than the raw pointer tells whether the
    // field still exists after the wait.
    Ref<PushField> keep = field;
    field->setEnabled(true);
    co_await wait(pulseSeconds);
    if (keep) keep->setEnabled(false);
}

}  // namespace wl
