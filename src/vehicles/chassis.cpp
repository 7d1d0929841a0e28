/*
 * Turns a hard contact into the break-up of a whole assembly. The contact handler measures the
 * impact, frees the riders, then has each part with a body under the same parent detach itself.
 * `_detach` marks a part as done, so later hits on it start no second break-up.
 */
#include "vehicles/chassis.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/wheel_joint.h"
#include "ragdoll/enemy.h"
#include "run/effect_manager.h"
#include "run/names.h"

namespace wl {

void Chassis::describe(Describer<Chassis>& d) {
    d.field("_detach", &Chassis::_detach);
    d.method("DetachChassis", &Chassis::DetachChassis);
}

void Chassis::onStart() {
    _body = object().get<RigidBody>();
    effects_ = scene().find<EffectManager>();
}

void Chassis::onContactBegin(const Contact& c) {
    if (!c.otherObject || c.otherObject->tag() == names::kTagConcrete) return;
    // How hard this part itself ran into the other side, from its velocity before the solver.
    const float mass = _body ? _body->mass() : c.mass;
    // Only the speed along the normal counts, so sliding adds nothing: 0.6 into the surface with
    // mass 2 gives 1.2, which is over the limit of 1.
    const float impact = std::fabs(c.normal().dot(c.impactVelocity)) * mass;
    if (!(impact > kBreakImpact)) return;
    if (!_detach) {
        releaseRiders();
        DestroyVechicle(impact);
    }
    // The loose part and what it hit pass through each other from now on.
    if (c.collider && c.otherCollider)
        if (PhysicsWorld* world = scene().findModule<PhysicsWorld>())
            world->ignoreCollision(c.collider, c.otherCollider, true);
}

void Chassis::releaseRiders() {
    SceneObject* top = object().root();
    for (Enemy* figure : top->getAllInChildren<Enemy>()) figure->OffHang();
}

// Parts are found through their rigid bodies, this one included; a part without a parent searches
// from itself.
void Chassis::DestroyVechicle(float _force) {
    SceneObject* assembly = object().parent() ? object().parent() : &object();
    for (RigidBody* body : assembly->getAllInChildren<RigidBody>())
        if (Chassis* part = body->object().get<Chassis>()) part->DetachChassis(_force);
}

void Chassis::DetachChassis(float _force) {
    // A part that already let go gets no second kick or smoke puff.
    if (_detach) return;
    // Also callable by name before this part's first frame.
    if (!_body) _body = object().get<RigidBody>();
    if (!effects_) effects_ = scene().find<EffectManager>();
    if (FixedJoint* fixed = object().get<FixedJoint>()) fixed->setEnabled(false);
    if (WheelJoint* wheel = object().get<WheelJoint>()) wheel->setEnabled(false);
    if (_body) _body->addForce(Vec2{0, kKick});
    if (effects_ && effects_->_smoke) {
        if (SceneObject* smoke = scene().spawn(effects_->_smoke, object().position())) {
            // The puff grows with the impact: a force of 3 scales it threefold in x and y.
            smoke->setLocalScale(Vec3{_force, _force, 1});
            scene().remove(smoke, kSmokeSeconds);
        }
    }
    _detach = true;
}

}  // namespace wl
