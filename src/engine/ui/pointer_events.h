#pragma once
// Pointer down and up on an interface control: the actions run when a touch or the mouse goes down
// on the control, and when that same touch lifts (wherever it is then).
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class PointerEvents : public Component {
    WL_COMPONENT(PointerEvents)
  public:
    PointerEvents() {
        wantHooks(0);
        wantEvents(0);
    }
    ActionList onPointerDown;
    ActionList onPointerUp;
    int createOrder() const override { return -1; }
    static void describe(Describer<PointerEvents>& d) {
        d.field("onPointerDown", &PointerEvents::onPointerDown)
            .field("onPointerUp", &PointerEvents::onPointerUp);
    }
};

}  // namespace wl
