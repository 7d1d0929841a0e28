#pragma once
// Pedals (or anything that turns with the vehicle's speed): each frame the object turns about the
// view axis by `_speed` degrees, a turn per frame, not scaled by time. A walking pedal sets `_speed`
// from its body's squared speed first, clockwise and at most 6 degrees a frame; a demo pedal also
// turns by `_speed` before that, so one that does not walk turns twice as fast.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigid_body.h"

namespace wl {

class Pedal : public Component {
    WL_COMPONENT(Pedal)
  public:
    Pedal() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    float _speed = 0;  // degrees per frame (overwritten while walking)
    Ref<RigidBody> _body;
    bool _walk = false;
    bool demo = false;

    static constexpr float kMaxTurn = 6;

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<Pedal>& d);

  private:
    void turn(float deg);
};

}  // namespace wl
