/*
 * Replaces a vehicle that enters the zone: the trigger removes its root object, then Respawn
 * spawns the vehicle at _count with a short-lived enemy and moves _count on.
 */
#include "menus/m_menu_respawn.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "run/names.h"

namespace wl {

void MMenuRespawn::describe(Describer<MMenuRespawn>& d) {
    d.field("respawn_vehicle", &MMenuRespawn::respawn_vehicle)
        .field("respawn_zombie", &MMenuRespawn::respawn_zombie)
        .field("vehicles", &MMenuRespawn::vehicles)
        .field("enemys", &MMenuRespawn::enemys)
        .field("_count", &MMenuRespawn::_count);
    d.method("Respawn", &MMenuRespawn::Respawn);
}

void MMenuRespawn::onTriggerBegin(Collider& other) {
    SceneObject& o = other.object();
    // The tag is read from the part that entered, not from its root.
    if (o.tag() != names::kTagVechicle) return;
    SceneObject* root = o.root();
    // Each part of a vehicle enters on its own; the vehicle is replaced once.
    if (root->removing()) return;
    // Marks the root as removing, which stops the vehicle's other parts at the check above.
    scene().remove(root);
    Respawn();
}

void MMenuRespawn::Respawn() {
    // _count can be set from the scene, so a value outside the list starts over at 0.
    if (_count < 0 || size_t(_count) >= vehicles.size()) _count = 0;
    if (!vehicles.empty() && respawn_vehicle)
        scene().spawn(vehicles[size_t(_count)], respawn_vehicle->position());
    if (!enemys.empty() && respawn_zombie)
        if (SceneObject* e = scene().spawn(enemys[0], respawn_zombie->position())) scene().remove(e, kEnemySeconds);
    ++_count;
    // Three vehicles come as 0, 1, 2, 0.
    if (size_t(_count) >= vehicles.size()) _count = 0;
}

}  // namespace wl
