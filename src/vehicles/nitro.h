#pragma once
// A nitro pad: a trigger tagged "Nitro". Vehicles inside it push themselves forward by `speed`;
// the pad itself does nothing.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class Nitro : public Component {
    WL_COMPONENT(Nitro)
  public:
    Nitro() { wantHooks(0); }
    float speed = 0;  // push strength

    static void describe(Describer<Nitro>& d);
};

}  // namespace wl
