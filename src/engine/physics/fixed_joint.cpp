/*
 * Welds two bodies in their current relative pose, rigidly or with an angular spring; setters
 * ignore negative or non-finite values.
 */
#include "engine/physics/fixed_joint.h"

#include <box2d/box2d.h>

#include <cmath>

namespace wl {

void FixedJoint::describe(Describer<FixedJoint>& d) {
    describeJoint(d);
    d.field("frequency", &FixedJoint::frequency_).field("dampingRatio", &FixedJoint::dampingRatio_);
}

b2Joint* FixedJoint::createJoint(const Frame& f) {
    b2WeldJointDef d;
    d.bodyA = f.other;
    d.bodyB = f.own;
    d.localAnchorA.Set(f.otherLocal.x, f.otherLocal.y);
    d.localAnchorB.Set(f.ownLocal.x, f.ownLocal.y);
    // Keeps the present angle between the bodies: own at 50 degrees and other at 20 holds a
    // difference of 30.
    d.referenceAngle = f.ownAngle - f.otherAngle;
    d.collideConnected = f.collide;
    // Otherwise stiffness and damping keep their zero defaults, which Box2D treats as a rigid
    // weld.
    if (std::isfinite(frequency_) && frequency_ > 0 && std::isfinite(dampingRatio_))
        b2AngularStiffness(d.stiffness, d.damping, frequency_, std::fmax(0.0f, dampingRatio_), f.other,
                           f.own);
    return f.world->CreateJoint(&d);
}

void FixedJoint::setFrequency(float hz) {
    if (!std::isfinite(hz) || hz < 0 || hz == frequency_) return;
    frequency_ = hz;
    settingsChanged();
}

void FixedJoint::setDampingRatio(float r) {
    if (!std::isfinite(r) || r < 0 || r == dampingRatio_) return;
    dampingRatio_ = r;
    settingsChanged();
}

}  // namespace wl
