/*
 * Registers the push strength that vehicles read inside the pad.
 */
#include "vehicles/nitro.h"

namespace wl {

void Nitro::describe(Describer<Nitro>& d) {
    d.field("speed", &Nitro::speed);
}

}  // namespace wl
