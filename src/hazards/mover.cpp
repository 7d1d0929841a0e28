/*
 * Each frame turns the direction into a unit step, scales it and adds it to the world position.
 */
#include "hazards/mover.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace wl {

void Mover::describe(Describer<Mover>& d) {
    d.field("speed", &Mover::speed).field("_curve", &Mover::_curve).field("direction", &Mover::direction);
}

void Mover::onFrame() {
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // Guards the division below against a zero length.
    if (!(len > 1e-5f)) return;
    const float dt = time().deltaTime;
    // Direction (3, 4, 0) has length 5; with speed 10, curve value 1 and dt 0.02, step is 0.04 and
    // the move (0.12, 0.16, 0).
    const float step = speed * _curve.evaluate(dt) * dt / len;
    const Vec3 p = object().position();
    object().setPosition(Vec3{p.x + direction.x * step, p.y + direction.y * step, p.z + direction.z * step});
}

}  // namespace wl
