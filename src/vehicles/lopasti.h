#pragma once
// Rotor blades: turn clockwise at 250 degrees a second of game time (slower in slow motion).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigid_body.h"

namespace wl {

class Lopasti : public Component {
    WL_COMPONENT(Lopasti)
  public:
    Lopasti() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    static constexpr float kDegreesPerSecond = -250;

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<Lopasti>&) {}

  private:
    Ref<RigidBody> body_;  // taken, as blades on a body of their own would need it; not used
};

}  // namespace wl
