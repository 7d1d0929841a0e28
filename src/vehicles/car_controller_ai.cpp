/*
 * Ramps up the motors of the driven wheels until a shared speed counter reaches its limit. Each
 * frame passes the front wheel, then the back one, to the same helper, so both advance one
 * `curSpeed`. Trigger events act apart from the motors: the finish disables the camera follower,
 * and a nitro pad pushes the body.
 */
#include "vehicles/car_controller_ai.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "run/camera_follow.h"
#include "run/names.h"
#include "vehicles/nitro.h"

namespace wl {

void carControllerAi::describe(Describer<carControllerAi>& d) {
    d.field("frontwheel", &carControllerAi::frontwheel)
        .field("backwheel", &carControllerAi::backwheel)
        .field("speedF", &carControllerAi::speedF)
        .field("speedB", &carControllerAi::speedB)
        .field("torqueF", &carControllerAi::torqueF)
        .field("torqueB", &carControllerAi::torqueB)
        .field("stepSpeed", &carControllerAi::stepSpeed)
        .field("curSpeed", &carControllerAi::curSpeed)
        .field("TractionFront", &carControllerAi::TractionFront)
        .field("TractionBack", &carControllerAi::TractionBack);
}

void carControllerAi::onStart() {
    body_ = object().get<RigidBody>();
    if (!frontwheel || !backwheel)
        log().error("carControllerAi on " + object().path() + ": frontwheel and backwheel must both be set");
}

void carControllerAi::driveWheel(JointMotor& m, WheelJoint& joint) {
    // `curSpeed` grows by `stepSpeed` per call and is added onto the motor's own speed. With a
    // step of 10, a limit of 30 and one driven wheel, the motor gets 10, 30, then 60 and stays
    // there.
    if (curSpeed < speedF) {
        curSpeed += stepSpeed;
        m.motorSpeed += curSpeed;
        m.maxMotorTorque = torqueF;
        joint.setMotor(m);
    }
}

void carControllerAi::onFrame() {
    if (!frontwheel || !backwheel) return;
    if (TractionFront) driveWheel(motorFront, *frontwheel);
    if (TractionBack) driveWheel(motorBack, *backwheel);
}

void carControllerAi::onTriggerBegin(Collider& other) {
    if (other.object().tag() != names::kTagFinish) return;
    if (CameraFollow* follow = scene().find<CameraFollow>()) follow->setEnabled(false);
}

void carControllerAi::onTriggerStay(Collider& other) {
    if (other.object().tag() != names::kTagNitro || !body_) return;
    // Unlike the player's vehicle, no mass factor.
    if (Nitro* pad = other.object().get<Nitro>()) body_->addForce(Vec2{pad->speed, 0});
}

}  // namespace wl
