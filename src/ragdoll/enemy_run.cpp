/*
 * Moves a runner's root body by hand: sideways each frame, and downwards each physics step until a
 * contact with the ground layer sets onGround.
 */
#include "ragdoll/enemy_run.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "ragdoll/enemy.h"
#include "run/names.h"

namespace wl {

void Enemy_run::describe(Describer<Enemy_run>& d) {
    d.field("speed", &Enemy_run::speed).field("onGround", &Enemy_run::onGround);
}

void Enemy_run::onStart() {
    _enemy = object().get<Enemy>();
    _body = object().get<RigidBody>();
}

void Enemy_run::onFrame() {
    // Enemy::OffRun clears anim and asks for the root body's removal, so the handle may still be
    // set while the body is on its way out. At speed 1.15, a frame of 0.02 seconds moves it 0.023
    // units left.
    if (!_enemy || !_enemy->live || !_enemy->anim || !_body || _body->removing()) return;
    _body->movePosition(_body->position() + Vec2{-speed * time().deltaTime, 0});
}

void Enemy_run::onPhysicsStep() {
    if (onGround || !_body || _body->removing()) return;
    _body->movePosition(_body->position() + Vec2{0, -kDrop});
}

void Enemy_run::onContactBegin(const Contact& c) {
    if (c.otherObject && c.otherObject->layer() == names::kLayerGround) onGround = true;
}

void Enemy_run::onContactEnd(const Contact& c) {
    if (c.otherObject && c.otherObject->layer() == names::kLayerGround) onGround = false;
}

}  // namespace wl
