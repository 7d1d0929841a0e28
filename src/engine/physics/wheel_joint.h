#pragma once
// A wheel on a suspension. The joint sits on the chassis; the connected body is the wheel. The
// wheel spins freely about its anchor and slides along the suspension axis on a spring. The motor
// speed is the wheel's spin relative to the chassis in degrees per second, counter-clockwise
// positive: a negative speed rolls a car to the right.
#include "engine/physics/joint.h"

namespace wl {

struct JointSuspension {
    float dampingRatio = 0.7f;
    float frequency = 2;  // Hz; 0 leaves the wheel free along the axis
    float angle = 90;     // direction of the axis in degrees, in the chassis' frame (90: straight up)
    bool operator==(const JointSuspension&) const = default;
};

// In data: {"dampingRatio": r, "frequency": hz, "angle": degrees}.
template <>
struct FieldCodec<JointSuspension> {
    static constexpr const char* kind =
        "a suspension {\"dampingRatio\": r, \"frequency\": hz, \"angle\": degrees}";
    static bool read(JointSuspension& f, const JsonValue& v, BindContext& ctx);
};

class WheelJoint : public MotoredJoint {
    WL_COMPONENT(WheelJoint)
  public:
    JointSuspension suspension() const { return suspension_; }
    void setSuspension(JointSuspension s);
    // The torque that slows the wheel while its motor is off (tyres and bearings): without it a car
    // left rolling on flat ground never stops. 0 rolls freely.
    float rollingResistance() const { return rollingResistance_; }
    void setRollingResistance(float torque);

    float jointSpeed() const;        // the wheel's spin relative to the chassis, degrees per second
    float jointTranslation() const;  // along the suspension axis

    static void describe(Describer<WheelJoint>& d);

  protected:
    b2Joint* createJoint(const Frame& f) override;
    void applyMotor() override;

  private:
    JointSuspension suspension_;
    float rollingResistance_ = 0;
    float resistance() const;  // the usable value: 0 for a bad one
};

}  // namespace wl
