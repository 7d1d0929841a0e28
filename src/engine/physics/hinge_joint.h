#pragma once
// A pin between two bodies. The joint angle is the own body's rotation relative to the connected
// body (or the world), minus the angle between them when the joint was made (or minus
// `referenceAngle` when one is given: a figure laid out bent keeps the limits of its straight
// pose); limits and motor work on that angle (degrees, counter-clockwise positive).
#include <limits>

#include "engine/physics/joint.h"

namespace wl {

class HingeJoint : public MotoredJoint {
    WL_COMPONENT(HingeJoint)
  public:
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    AngleLimits limits() const { return limits_; }
    // A lower limit above the upper one is refused with a log error (the limits stay as they were).
    void setLimits(AngleLimits l);

    float jointAngle() const;  // degrees
    float jointSpeed() const;  // degrees per second
    float referenceAngle() const { return referenceAngle_; }
    // The reference to use when the hinge is made; NaN (the default): the angle the bodies lie at.
    void setReferenceAngle(float degrees) { givenReference_ = degrees; }

    static void describe(Describer<HingeJoint>& d);

  protected:
    b2Joint* createJoint(const Frame& f) override;
    void applyMotor() override;

  private:
    bool useLimits_ = false;
    AngleLimits limits_;
    float referenceAngle_ = 0;
    float givenReference_ = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace wl
