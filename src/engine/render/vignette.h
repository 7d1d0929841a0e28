#pragma once
// A darkening of the screen from its edges: 0 none, 1 closed to black.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class Vignette : public Component {
    WL_COMPONENT(Vignette)
  public:
    Vignette() {
        wantHooks(0);
        wantEvents(0);
    }
    float intensity = 0;
    int createOrder() const override { return -1; }
    static void describe(Describer<Vignette>& d) { d.field("intensity", &Vignette::intensity); }
};

}  // namespace wl
