/*
 * Turns held buttons or the axis into one speed and writes it to the motor of every wheel that has
 * a joint. Decay comes before input, so steady gas gains 15 - 10 = 5 a frame once moving.
 */
#include "vehicles/player_controller.h"

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/wheel_joint.h"
#include "run/names.h"

namespace wl {

void PlayerController::describe(Describer<PlayerController>& d) {
    d.field("_wheels", &PlayerController::_wheels)
        .field("currentSpeed", &PlayerController::currentSpeed)
        .field("maxSpeed", &PlayerController::maxSpeed);
}

void PlayerController::onStart() {
    jump_ = input().button(names::kButtonJump);
    brake_ = input().button(names::kButtonBrake);
    currentSpeed = 0;
    driveWheels(0);
}

void PlayerController::driveWheels(float speed) {
    for (auto& w : _wheels) {
        if (!w) continue;
        WheelJoint* joint = w->get<WheelJoint>();
        if (!joint) continue;
        // Starting from the joint's current motor keeps its other settings; only the speed
        // changes.
        JointMotor m = joint->motor();
        m.motorSpeed = speed;
        joint->setMotor(m);
    }
}

void PlayerController::onFrame() {
    if (currentSpeed > 0) currentSpeed -= kDecay;
    if (input().escapePressed() && services().scenes) services().scenes->load(scene().buildIndex());
    const float axis = input().axis(names::kAxisHorizontal);
    if ((input().held(jump_) || axis > 0) && currentSpeed < maxSpeed) currentSpeed += kStep;
    // Braking from 0 gives -15 and then stops, as the test needs 0 or more. Decay skips negative
    // speeds, so -15 holds until gas is given.
    if ((input().held(brake_) || axis < 0) && currentSpeed >= 0) currentSpeed -= kStep;
    driveWheels(currentSpeed);
}

}  // namespace wl
