#pragma once
// An area force field: while enabled, every body with a collider inside the trigger collider(s) of
// this object gets a force of `forceMagnitude` along `forceAngle` (degrees; in world space, or in
// this object's frame when useGlobalAngle is off), times the body's mass when scaleByMass is on.
// The force is applied at each physics step the body is inside.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace wl {

class RigidBody;

class PushField : public Component {
    WL_COMPONENT(PushField)
  public:
    PushField();
    int createOrder() const override { return -1; }

    float forceMagnitude = 10;
    float forceAngle = 0;
    bool useGlobalAngle = true;
    bool scaleByMass = false;

    // The force one body of `mass` gets now.
    Vec2 forceFor(float mass) const;

    static void describe(Describer<PushField>& d);

    void onTriggerBegin(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onPhysicsStep() override;

  private:
    void push(Collider& other);
    std::vector<RigidBody*> pushed_;  // bodies pushed since the last step (one push each)
};

}  // namespace wl
