/*
 * Builds a Box2D prismatic joint from the stored settings and keeps it in step with them while it
 * exists. createJoint reads the whole set of settings, while setLimits and applyMotor write to the
 * live joint directly. A new axis angle goes through settingsChanged instead, because Box2D has no
 * setter for a prismatic joint's axis.
 */
#include "engine/physics/slider_joint.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

namespace wl {

void SliderJoint::describe(Describer<SliderJoint>& d) {
    describeJoint(d);
    describeMotor(d);
    d.field("angle", &SliderJoint::angle_)
        .field("useLimits", &SliderJoint::useLimits_)
        .field("limits", &SliderJoint::limits_);
}

b2Joint* SliderJoint::createJoint(const Frame& f) {
    b2PrismaticJointDef d;
    d.bodyA = f.other;
    d.bodyB = f.own;
    d.localAnchorA.Set(f.otherLocal.x, f.otherLocal.y);
    d.localAnchorB.Set(f.ownLocal.x, f.ownLocal.y);
    // The axis lives in the other body's frame, so it turns with that body: 90 degrees gives (0,
    // 1), its own up.
    float a = (std::isfinite(angle_) ? angle_ : 0) * kDeg2Rad;
    d.localAxisA.Set(std::cos(a), std::sin(a));
    // Keeps the relative rotation the bodies have now: own at 30 and other at 10 degrees are held
    // 20 degrees apart. Left at 0, the joint would force their angles to match.
    d.referenceAngle = f.ownAngle - f.otherAngle;
    d.collideConnected = f.collide;
    if (useLimits_) {
        if (std::isfinite(limits_.lower) && std::isfinite(limits_.upper) && limits_.lower <= limits_.upper) {
            d.enableLimit = true;
            d.lowerTranslation = limits_.lower;
            d.upperTranslation = limits_.upper;
        } else {
            fail("its lower limit is above its upper limit; the slider is made without limits");
        }
    }
    if (useMotor_ && std::isfinite(motor_.motorSpeed) && std::isfinite(motor_.maxMotorTorque)) {
        d.enableMotor = true;
        d.motorSpeed = motor_.motorSpeed;
        d.maxMotorForce = std::fmax(0.0f, motor_.maxMotorTorque);
    }
    return f.world->CreateJoint(&d);
}

void SliderJoint::setAngle(float deg) {
    if (!std::isfinite(deg) || deg == angle_) return;
    angle_ = deg;
    settingsChanged();
}

void SliderJoint::setUseLimits(bool on) {
    useLimits_ = on;
    if (joint_) static_cast<b2PrismaticJoint*>(joint_)->EnableLimit(on);
}

// Equal limits are accepted and pin the slide to one spot; a refused pair leaves the previous
// limits in force.
void SliderJoint::setLimits(TranslationLimits l) {
    if (!std::isfinite(l.lower) || !std::isfinite(l.upper) || l.lower > l.upper) {
        fail("limits (" + std::to_string(l.lower) + ", " + std::to_string(l.upper) +
             ") refused: the lower limit must not be above the upper one");
        return;
    }
    limits_ = l;
    if (joint_) static_cast<b2PrismaticJoint*>(joint_)->SetLimits(l.lower, l.upper);
}

// Uses joint_ unchecked, so it may run only while the joint exists.
void SliderJoint::applyMotor() {
    auto* j = static_cast<b2PrismaticJoint*>(joint_);
    j->EnableMotor(useMotor_);
    j->SetMotorSpeed(motor_.motorSpeed);
    j->SetMaxMotorForce(motor_.maxMotorTorque);
}

float SliderJoint::jointTranslation() const {
    return joint_ ? static_cast<b2PrismaticJoint*>(joint_)->GetJointTranslation() : 0;
}

float SliderJoint::jointSpeed() const {
    return joint_ ? static_cast<b2PrismaticJoint*>(joint_)->GetJointSpeed() : 0;
}

}  // namespace wl
