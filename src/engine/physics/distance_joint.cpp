/*
 * Ties two anchors together with a Box2D distance joint whose minimum and maximum length make it a
 * rod or a rope. createJoint() takes the length from the anchors or from distance_, and the
 * setters adjust a live joint or report the change through settingsChanged().
 */
#include "engine/physics/distance_joint.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

namespace wl {

void DistanceJoint::describe(Describer<DistanceJoint>& d) {
    describeJoint(d);
    d.field("distance", &DistanceJoint::distance_)
        .field("autoConfigureDistance", &DistanceJoint::autoDistance_)
        .field("maxDistanceOnly", &DistanceJoint::maxDistanceOnly_);
}

b2Joint* DistanceJoint::createJoint(const Frame& f) {
    float length = distance_;
    if (autoDistance_) {
        length = (f.ownAnchor - f.otherAnchor).length();
        // Written back so that distance() reports the measured value: anchors at (0, 0) and (3, 4)
        // give 5.
        distance_ = length;
    } else if (!std::isfinite(length) || length < 0) {
        fail("distance " + std::to_string(length) + " refused: it must be a number of zero or more");
        return nullptr;
    }
    b2DistanceJointDef d;
    d.bodyA = f.own;
    d.bodyB = f.other;
    d.localAnchorA.Set(f.ownLocal.x, f.ownLocal.y);
    d.localAnchorB.Set(f.otherLocal.x, f.otherLocal.y);
    d.length = std::fmax(length, b2_linearSlop);
    d.maxLength = d.length;
    // Equal limits make a rigid rod; a minimum of one slop lets a rope go slack. With zero
    // stiffness no spring acts between them.
    d.minLength = maxDistanceOnly_ ? b2_linearSlop : d.length;
    d.stiffness = 0;
    d.damping = 0;
    d.collideConnected = f.collide;
    return f.world->CreateJoint(&d);
}

void DistanceJoint::setDistance(float d) {
    if (!std::isfinite(d) || d < 0) {
        fail("distance " + std::to_string(d) + " refused: it must be a number of zero or more");
        return;
    }
    distance_ = d;
    // Left on, the automatic distance would overwrite this value when the joint is next created.
    autoDistance_ = false;
    if (auto* j = static_cast<b2DistanceJoint*>(joint_)) {
        float len = std::fmax(d, b2_linearSlop);
        j->SetLength(len);
        j->SetMaxLength(len);
        j->SetMinLength(maxDistanceOnly_ ? b2_linearSlop : len);
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
    }
}

void DistanceJoint::setAutoConfigureDistance(bool on) {
    if (on == autoDistance_) return;
    autoDistance_ = on;
    settingsChanged();
}

void DistanceJoint::setMaxDistanceOnly(bool on) {
    if (on == maxDistanceOnly_) return;
    maxDistanceOnly_ = on;
    // Rod and rope differ only in the minimum, so a live joint can switch in place.
    if (auto* j = static_cast<b2DistanceJoint*>(joint_)) j->SetMinLength(on ? b2_linearSlop : j->GetLength());
}

}  // namespace wl
