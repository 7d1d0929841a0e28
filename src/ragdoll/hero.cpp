/*
 * Switches off collisions within one object tree, once at start, so colliders added afterwards are
 * not covered.
 */
#include "ragdoll/hero.h"

#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace wl {

void Hero::onStart() {
    std::vector<Collider*> all = object().getAllInChildren<Collider>(true);
    if (all.size() < 2) return;
    PhysicsWorld& world = scene().module<PhysicsWorld>();
    // Starting j past i takes each pair once: four colliders make six calls.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) world.ignoreCollision(all[i], all[j], true);
}

}  // namespace wl
