#include "vehicles/wheel_effects.h"

#include "engine/core/scene.h"
#include "engine/physics/contact.h"
#include "run/names.h"

namespace wl {

void WheelEffects::describe(Describer<WheelEffects>& d) {
    d.field("pref", &WheelEffects::pref)
        .field("speed", &WheelEffects::speed)
        .field("_min", &WheelEffects::_min);
}

void WheelEffects::onStart() {
    _body = object().get<RigidBody>();
    if (!pref) return;
    // Where the template itself stands: the dust waits there until the wheel first touches ground.
    go = scene().spawn(pref);
    if (go) _p_system = go->getInChildren<ParticleEffect>(true);
}

void WheelEffects::onFrame() {
    const float s = _body ? _body->velocity().sqrLength() : 0.0f;
    speed = s;
    _min = kRate * s;
    if (_p_system) _p_system->simulationSpeed = _min;
}

void WheelEffects::onContactStay(const Contact& c) {
    if (!go || !c.otherObject || c.otherObject->layer() != names::kLayerGround || c.points.empty()) return;
    // The dust follows where the wheel last touched (a pair's last point).
    const ContactPoint& p = c.points[c.points.size() - 1];
    const Vec3 at = go->position();
    go->setPosition(Vec3{p.point.x, p.point.y, at.z});
}

void WheelEffects::onRemove() {
    if (go && !go->removing()) scene().remove(go.get(), kLinger);
}

}  // namespace wl
