/*
 * Turns off collisions between colliders listed by shape, working through the lists pair by pair
 * at start. Changing a list later has no effect until IgnoreBody is called again.
 */
#include "ragdoll/ignore_2d.h"

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider.h"

namespace wl {

void Ignore2D::describe(Describer<Ignore2D>& d) {
    d.field("_box", &Ignore2D::_box).field("_circle", &Ignore2D::_circle).field("_poly", &Ignore2D::_poly);
}

void Ignore2D::onStart() {
    IgnoreBody();
}

void Ignore2D::IgnoreBody() {
    PhysicsWorld& world = scene().module<PhysicsWorld>();
    // An empty slot in a list reads as null, and its pairs are skipped.
    auto ignore = [&](Collider* a, Collider* b) {
        if (a && b) world.ignoreCollision(a, b, true);
    };
    const size_t B = _box.size(), C = _circle.size(), P = _poly.size();
    if (C > 0) {
        for (size_t i = 0; i < B; ++i) {
            for (size_t c = 0; c < C; ++c) ignore(_box[i].get(), _circle[c].get());
            for (size_t j = i + 1; j < C; ++j) ignore(_circle[i].get(), _circle[j].get());
        }
    }
    // The pairs that remain all involve a polygon, so without polygons the work is done.
    if (P == 0) return;
    for (size_t i = 0; i < B; ++i)
        for (size_t p = 0; p < P; ++p) ignore(_box[i].get(), _poly[p].get());
    if (C > 0)
        for (size_t c = 0; c < C; ++c)
            for (size_t p = 0; p < P; ++p) ignore(_circle[c].get(), _poly[p].get());
}

}  // namespace wl
