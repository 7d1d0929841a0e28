/*
 * Joins two bodies at a shared pivot through a Box2D revolute joint, with optional angle limits
 * and a motor. Settings and results are in degrees here and converted to radians at each Box2D
 * call. createJoint() applies the stored settings, and later changes go straight to the live
 * joint.
 */
#include "engine/physics/hinge_joint.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace wl {

void HingeJoint::describe(Describer<HingeJoint>& d) {
    describeJoint(d);
    describeMotor(d);
    d.field("useLimits", &HingeJoint::useLimits_)
        .field("limits", &HingeJoint::limits_)
        .field("referenceAngle", &HingeJoint::givenReference_);
}

b2Joint* HingeJoint::createJoint(const Frame& f) {
    // Body A is what the hinge hangs on, body B the own body: the angle is the own body's turn.
    b2RevoluteJointDef d;
    d.bodyA = f.other;
    d.bodyB = f.own;
    d.localAnchorA.Set(f.otherLocal.x, f.otherLocal.y);
    d.localAnchorB.Set(f.ownLocal.x, f.ownLocal.y);
    // The reference is the relative angle that reads as zero. Without a finite given one the
    // current pose is used: own at 90 degrees and other at 30 give 60, so the hinge starts at 0.
    d.referenceAngle = std::isfinite(givenReference_) ? givenReference_ * kDeg2Rad : f.ownAngle - f.otherAngle;
    referenceAngle_ = d.referenceAngle * kRad2Deg;
    d.collideConnected = f.collide;
    if (useLimits_) {
        if (std::isfinite(limits_.lower) && std::isfinite(limits_.upper) && limits_.lower <= limits_.upper) {
            d.enableLimit = true;
            d.lowerAngle = limits_.lower * kDeg2Rad;
            d.upperAngle = limits_.upper * kDeg2Rad;
        } else {
            // Bad limits cost the hinge its limits, not its existence.
            fail("its lower limit " + std::to_string(limits_.lower) + " is above its upper limit " +
                 std::to_string(limits_.upper) + "; the hinge is made without limits");
        }
    }
    if (useMotor_ && std::isfinite(motor_.motorSpeed) && std::isfinite(motor_.maxMotorTorque)) {
        d.enableMotor = true;
        d.motorSpeed = motor_.motorSpeed * kDeg2Rad;
        // Box2D clamps the motor impulse between minus and plus this torque times the step, so it
        // must not be negative.
        d.maxMotorTorque = std::fmax(0.0f, motor_.maxMotorTorque);
    }
    return f.world->CreateJoint(&d);
}

void HingeJoint::setUseLimits(bool on) {
    useLimits_ = on;
    if (joint_) static_cast<b2RevoluteJoint*>(joint_)->EnableLimit(on);
}

void HingeJoint::setLimits(AngleLimits l) {
    if (!std::isfinite(l.lower) || !std::isfinite(l.upper) || l.lower > l.upper) {
        fail("limits (" + std::to_string(l.lower) + ", " + std::to_string(l.upper) +
             ") refused: the lower limit must not be above the upper one");
        return;
    }
    limits_ = l;
    if (joint_) static_cast<b2RevoluteJoint*>(joint_)->SetLimits(l.lower * kDeg2Rad, l.upper * kDeg2Rad);
}

// Call only while joint_ is set; it is used here without a null test.
void HingeJoint::applyMotor() {
    auto* j = static_cast<b2RevoluteJoint*>(joint_);
    j->EnableMotor(useMotor_);
    j->SetMotorSpeed(motor_.motorSpeed * kDeg2Rad);
    j->SetMaxMotorTorque(motor_.maxMotorTorque);
}

// The own body's turn relative to the other, counted from the reference angle; 0 while there is no
// joint.
float HingeJoint::jointAngle() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRad2Deg : 0;
}

float HingeJoint::jointSpeed() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * kRad2Deg : 0;
}

}  // namespace wl
