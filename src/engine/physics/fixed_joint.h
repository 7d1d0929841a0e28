#pragma once
// Holds two bodies together as they stand when the joint is made. A frequency above 0 makes the
// hold springy.
#include "engine/physics/joint.h"

namespace wl {

class FixedJoint : public Joint {
    WL_COMPONENT(FixedJoint)
  public:
    float frequency() const { return frequency_; }
    void setFrequency(float hz);
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float r);
    static void describe(Describer<FixedJoint>& d);

  protected:
    b2Joint* createJoint(const Frame& f) override;

  private:
    float frequency_ = 0;
    float dampingRatio_ = 0;
};

}  // namespace wl
