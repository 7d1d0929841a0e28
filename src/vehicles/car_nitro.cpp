/*
 * Hides the flame at start, then switches it only when the button's held state differs from the
 * flame's own active state.
 */
#include "vehicles/car_nitro.h"

#include "run/names.h"

namespace wl {

void CarNitro::describe(Describer<CarNitro>& d) {
    d.field("_nitro", &CarNitro::_nitro);
}

void CarNitro::onStart() {
    boom_ = input().button(names::kButtonBoom);
    if (_nitro) _nitro->setActive(false);
}

void CarNitro::onFrame() {
    if (!_nitro) return;
    const bool held = input().held(boom_);
    if (_nitro->activeSelf() != held) _nitro->setActive(held);
}

}  // namespace wl
