#pragma once
// Marks a vehicle that carries explosive crates. It has no fields and does nothing: templates carry
// it so that the vehicle's kind can be told apart.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class TntVehicle : public Component {
    WL_COMPONENT(TntVehicle)
  public:
    TntVehicle() {
        wantHooks(0);
        wantEvents(0);
    }
};

}  // namespace wl
