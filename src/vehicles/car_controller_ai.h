#pragma once
// A vehicle that drives itself with no input and no run logic (background shows): its motors ramp
// up every frame in the positive direction. Nitro pads push it; the finish line stops the camera.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_joint.h"

namespace wl {

class carControllerAi : public Component {
    WL_COMPONENT(carControllerAi)
  public:
    Ref<WheelJoint> frontwheel, backwheel;
    float speedF = 0;
    float speedB = 0;
    float torqueF = 0;
    float torqueB = 0;
    float stepSpeed = 0;
    float curSpeed = 0;
    bool TractionFront = true, TractionBack = true;

    void onStart() override;
    void onFrame() override;
    void onTriggerBegin(Collider& other) override;
    void onTriggerStay(Collider& other) override;

    static void describe(Describer<carControllerAi>& d);

  private:
    void driveWheel(JointMotor& m, WheelJoint& joint);

    JointMotor motorFront{0, 0}, motorBack{0, 0};
    Ref<RigidBody> body_;
};

}  // namespace wl
