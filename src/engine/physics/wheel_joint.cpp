/*
 * Connects a chassis to its wheel with a Box2D wheel joint and reads the suspension settings from
 * data. The joint has a single motor, which serves both the real motor and the rolling resistance;
 * createJoint and applyMotor each make that choice, so a change to one belongs in the other too.
 * Axis and spring values are worked out only in createJoint, which is why setSuspension goes
 * through settingsChanged.
 */
#include "engine/physics/wheel_joint.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

namespace wl {

// Works on a copy, so a bad member leaves the target untouched. Members left out keep the value
// they had: {"frequency": 4} over the defaults gives damping ratio 0.7, frequency 4, angle 90.
bool FieldCodec<JointSuspension>::read(JointSuspension& f, const JsonValue& v, BindContext& ctx) {
    if (!v.isObject()) {
        ctx.error(v, "expected a suspension {\"dampingRatio\": r, \"frequency\": hz, \"angle\": degrees}");
        return false;
    }
    JointSuspension s = f;
    for (auto& [k, x] : v.object) {
        float* out = k == "dampingRatio" ? &s.dampingRatio
                     : k == "frequency"  ? &s.frequency
                     : k == "angle"      ? &s.angle
                                         : nullptr;
        if (!out) {
            ctx.error(
                x, "unknown member \"" + k + "\" of a suspension (expected dampingRatio, frequency, angle)");
            return false;
        }
        if (!x.isNumber() || !std::isfinite(x.number)) {
            ctx.error(x, k + " must be a number");
            return false;
        }
        *out = float(x.number);
    }
    if (s.frequency < 0 || s.dampingRatio < 0) {
        ctx.error(v, "a suspension's frequency and damping ratio must not be negative");
        return false;
    }
    f = s;
    return true;
}

void WheelJoint::describe(Describer<WheelJoint>& d) {
    describeJoint(d);
    describeMotor(d);
    d.field("suspension", &WheelJoint::suspension_)
        .field("rollingResistance", &WheelJoint::rollingResistance_);
}

float WheelJoint::resistance() const {
    return std::isfinite(rollingResistance_) && rollingResistance_ > 0 ? rollingResistance_ : 0.0f;
}

b2Joint* WheelJoint::createJoint(const Frame& f) {
    // Body A is the chassis (the own body), body B the wheel: the motor turns B relative to A.
    b2WheelJointDef d;
    d.bodyA = f.own;
    d.bodyB = f.other;
    d.localAnchorA.Set(f.ownLocal.x, f.ownLocal.y);
    d.localAnchorB.Set(f.otherLocal.x, f.otherLocal.y);
    float a = (std::isfinite(suspension_.angle) ? suspension_.angle : 90) * kDeg2Rad;
    d.localAxisA.Set(std::cos(a), std::sin(a));
    d.collideConnected = f.collide;
    // The spring constants depend on the masses the two bodies have at this moment. Two bodies of
    // mass 1 at 2 Hz and ratio 0.7 get a stiffness of about 79 and a damping of about 8.8. When
    // this is skipped both stay 0 and nothing springs the wheel back along the axis.
    if (std::isfinite(suspension_.frequency) && suspension_.frequency > 0 &&
        std::isfinite(suspension_.dampingRatio))
        b2LinearStiffness(d.stiffness, d.damping, suspension_.frequency,
                          std::fmax(0.0f, suspension_.dampingRatio), f.own, f.other);
    if (!std::isfinite(rollingResistance_) || rollingResistance_ < 0)
        fail("a rolling resistance of " + std::to_string(rollingResistance_) +
             " is refused (it must be a torque of 0 or more); the wheel rolls freely");
    if (useMotor_ && std::isfinite(motor_.motorSpeed) && std::isfinite(motor_.maxMotorTorque)) {
        d.enableMotor = true;
        d.motorSpeed = motor_.motorSpeed * kDeg2Rad;
        d.maxMotorTorque = std::fmax(0.0f, motor_.maxMotorTorque);
    } else if (resistance() > 0) {
        // A motor aiming at speed 0 with limited torque acts as friction: it slows the wheel in
        // either direction and cannot push it past rest.
        d.enableMotor = true;
        d.motorSpeed = 0;
        d.maxMotorTorque = resistance();
    }
    return f.world->CreateJoint(&d);
}

void WheelJoint::setRollingResistance(float torque) {
    if (!std::isfinite(torque) || torque < 0) {
        fail("a rolling resistance of " + std::to_string(torque) + " is refused (it must be a torque of 0 or more)");
        return;
    }
    rollingResistance_ = torque;
    motorChanged();
}

// Needs an existing joint. With the motor off, a resistance of 5 enables Box2D's motor at speed 0
// with torque 5, and a resistance of 0 disables it.
void WheelJoint::applyMotor() {
    auto* j = static_cast<b2WheelJoint*>(joint_);
    // With the motor off, the rolling resistance holds the wheel back like a motor that wants it still.
    const bool resist = !useMotor_ && resistance() > 0;
    j->EnableMotor(useMotor_ || resist);
    j->SetMotorSpeed(resist ? 0.0f : motor_.motorSpeed * kDeg2Rad);
    j->SetMaxMotorTorque(resist ? resistance() : motor_.maxMotorTorque);
}

void WheelJoint::setSuspension(JointSuspension s) {
    if (!std::isfinite(s.frequency) || !std::isfinite(s.dampingRatio) || !std::isfinite(s.angle) ||
        s.frequency < 0 || s.dampingRatio < 0) {
        fail("a suspension with a negative or non-finite value is refused");
        return;
    }
    // Setting the same values again must not disturb the running joint.
    if (s == suspension_) return;
    suspension_ = s;
    settingsChanged();
}

// Converted from Box2D's radians to the degrees per second used for the motor speed; 0 while there
// is no joint.
float WheelJoint::jointSpeed() const {
    return joint_ ? static_cast<b2WheelJoint*>(joint_)->GetJointAngularSpeed() * kRad2Deg : 0;
}

float WheelJoint::jointTranslation() const {
    return joint_ ? static_cast<b2WheelJoint*>(joint_)->GetJointTranslation() : 0;
}

}  // namespace wl
