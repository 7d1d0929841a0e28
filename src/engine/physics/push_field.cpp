/*
 * Pushes dynamic bodies that touch the field's triggers, each once per step. onPhysicsStep clears
 * the list of bodies pushed, then the trigger events that follow the Box2D step reach push, which
 * queues the force on the body, to be applied in the next step.
 */
#include "engine/physics/push_field.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace wl {

PushField::PushField() {
    dropHooks(kFrame);
    wantEvents(kTriggerBegin | kTriggerStay);
}

void PushField::describe(Describer<PushField>& d) {
    d.field("forceMagnitude", &PushField::forceMagnitude)
        .field("forceAngle", &PushField::forceAngle)
        .field("useGlobalAngle", &PushField::useGlobalAngle)
        .field("scaleByMass", &PushField::scaleByMass);
}

Vec2 PushField::forceFor(float mass) const {
    // Angles are in degrees: a forceAngle of 90 on an object turned by 30 pushes along 120 when
    // useGlobalAngle is off.
    float angle = forceAngle + (useGlobalAngle ? 0.0f : object().rotation());
    Vec2 f = Vec2{1, 0}.rotated(angle) * forceMagnitude;
    return scaleByMass ? f * mass : f;
}

void PushField::onPhysicsStep() {
    // The stored pointers are only compared, never followed, and are dropped here each step.
    pushed_.clear();
}

void PushField::onTriggerBegin(Collider& other) {
    push(other);
}

void PushField::onTriggerStay(Collider& other) {
    push(other);
}

void PushField::push(Collider& other) {
    RigidBody* rb = other.attachedRigidbody();
    if (!rb || rb->bodyType() != BodyType::Dynamic) return;
    // Several colliders of one body inside: it is pushed once.
    if (std::find(pushed_.begin(), pushed_.end(), rb) != pushed_.end()) return;
    pushed_.push_back(rb);
    rb->addForce(forceFor(rb->mass()));
}

}  // namespace wl
