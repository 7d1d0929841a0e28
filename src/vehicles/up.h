#pragma once
// A breakaway mount: a body held in place by the fixed joint on its object. The first hit by
// something not tagged "Vechicle" at a relative speed above 6 (plain, not squared) removes the joint
// for good and the body goes free; the player's vehicle can lean on it at any speed.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigid_body.h"

namespace wl {

class Up : public Component {
    WL_COMPONENT(Up)
  public:
    Up() {
        wantHooks(0);
        wantEvents(kContactBegin);
    }
    Ref<FixedJoint> _joint;
    Ref<RigidBody> _body;

    static constexpr float kTearSpeed = 6;

    bool mounted() const { return _joint && !_joint->removing(); }

    void onStart() override;
    void onContactBegin(const Contact& c) override;

    static void describe(Describer<Up>& d);
};

}  // namespace wl
