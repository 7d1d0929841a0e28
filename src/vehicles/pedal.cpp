#include "vehicles/pedal.h"

#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace wl {

void Pedal::describe(Describer<Pedal>& d) {
    d.field("_speed", &Pedal::_speed).field("_walk", &Pedal::_walk).field("demo", &Pedal::demo);
}

void Pedal::onStart() {
    // A crank is a drawing on the frame, not a body of its own: it takes the speed of the body it
    // rides on.
    for (SceneObject* o = &object(); o && !_body; o = o->parent()) _body = o->get<RigidBody>();
}

void Pedal::turn(float deg) {
    object().setLocalRotation(object().localRotation() + deg);
}

void Pedal::onFrame() {
    if (demo) turn(_speed);
    if (!_walk) {
        turn(_speed);
        return;
    }
    const float s = _body ? _body->velocity().sqrLength() : 0.0f;
    _speed = clampf(-s, -kMaxTurn, 0);
    turn(_speed);
}

}  // namespace wl
