#pragma once
// A vehicle part that breaks away. The first hard hit on any attached part of an assembly breaks the
// whole assembly up: every part lets go of its joints, is kicked upwards and puffs smoke, and the
// figures riding on the vehicle let go of it. Hits on the ground ("Concrete") never count.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigid_body.h"

namespace wl {

class EffectManager;

class Chassis : public Component {
    WL_COMPONENT(Chassis)
  public:
    Chassis() { wantHooks(0); }
    bool _detach = false;  // set once, never cleared; a template that sets it never detaches
    Ref<RigidBody> _body;

    static constexpr float kBreakImpact = 1;   // |n . v| x m must exceed this
    static constexpr float kKick = 500;        // upward force on a part that lets go
    static constexpr float kSmokeSeconds = 5;  // the puff's lifetime

    // Lets go of this part; `_force` is the impact, which sizes the smoke puff.
    void DetachChassis(float _force);

    void onStart() override;
    void onContactBegin(const Contact& c) override;

    static void describe(Describer<Chassis>& d);

  private:
    // Every part of the assembly (the bodies under this part's parent) lets go.
    void DestroyVechicle(float _force);
    void releaseRiders();

    Ref<EffectManager> effects_;
};

}  // namespace wl
