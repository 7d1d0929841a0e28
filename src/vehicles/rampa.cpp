/*
 * Swaps between two shapes by enabling one collider and its drawing while disabling the other.
 * Start applies shape 0; the first vehicle entry applies shape 1, and `switched_` ignores later
 * ones.
 */
#include "vehicles/rampa.h"

#include <string>

#include "engine/core/log.h"
#include "run/names.h"

namespace wl {

void Rampa::describe(Describer<Rampa>& d) {
    d.field("_rampa", &Rampa::_rampa).field("_looks", &Rampa::_looks);
}

void Rampa::show(size_t shape) {
    for (size_t i = 0; i < 2; ++i) {
        if (_rampa[i]) _rampa[i]->setEnabled(i == shape);
        if (i < _looks.size() && _looks[i]) _looks[i]->setActive(i == shape);
    }
}

void Rampa::onStart() {
    if (_rampa.size() < 2) {
        log().error("Rampa on " + object().path() + ": _rampa needs two polygon colliders, has " +
                    std::to_string(_rampa.size()) + "; the ramp stays as it is");
        return;
    }
    show(0);
}

void Rampa::onTriggerBegin(Collider& other) {
    // The size test matters here too, since `show` indexes both colliders without checking.
    if (switched_ || _rampa.size() < 2 || other.object().layer() != names::kLayerVehicle) return;
    switched_ = true;
    show(1);
}

}  // namespace wl
