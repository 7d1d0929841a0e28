#pragma once
// Keeps the two anchors at `distance`; with maxDistanceOnly it is a rope that only stops them from
// drawing further apart. With autoConfigureDistance the distance is the one at creation.
#include "engine/physics/joint.h"

namespace wl {

class DistanceJoint : public Joint {
    WL_COMPONENT(DistanceJoint)
  public:
    float distance() const { return distance_; }
    void setDistance(float d);  // also switches autoConfigureDistance off
    bool autoConfigureDistance() const { return autoDistance_; }
    void setAutoConfigureDistance(bool on);
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void setMaxDistanceOnly(bool on);
    static void describe(Describer<DistanceJoint>& d);

  protected:
    b2Joint* createJoint(const Frame& f) override;

  private:
    float distance_ = 1;
    bool autoDistance_ = true;
    bool maxDistanceOnly_ = false;
};

}  // namespace wl
