#pragma once
// The own body slides along an axis fixed in the connected body's frame (or the world), without
// turning relative to it. `angle` is the axis direction in degrees. The motor's maxMotorTorque is
// the largest force it may use; its speed is in units per second.
#include "engine/physics/joint.h"

namespace wl {

class SliderJoint : public MotoredJoint {
    WL_COMPONENT(SliderJoint)
  public:
    float angle() const { return angle_; }
    void setAngle(float deg);
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    TranslationLimits limits() const { return limits_; }
    // A lower limit above the upper one is refused with a log error.
    void setLimits(TranslationLimits l);
    void setMotorSpeed(float unitsPerSecond) { setMotor({unitsPerSecond, motor_.maxMotorTorque}); }
    void setMaximumMotorForce(float f) { setMotor({motor_.motorSpeed, f}); }

    float jointTranslation() const;
    float jointSpeed() const;

    static void describe(Describer<SliderJoint>& d);

  protected:
    b2Joint* createJoint(const Frame& f) override;
    void applyMotor() override;
    const char* motorStrength() const override { return "force"; }

  private:
    float angle_ = 0;
    bool useLimits_ = false;
    TranslationLimits limits_;
};

}  // namespace wl
