/*
 * Start-up looks up the debris object, collider and body and hides the debris; a vehicle contact,
 * or a call by name through the reflected method, then swaps the picture for the debris.
 */
#include "hazards/box_damage.h"

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite.h"
#include "run/names.h"

namespace wl {

void BoxDamage::describe(Describer<BoxDamage>& d) {
    d.method("DestroyBox", &BoxDamage::DestroyBox);
}

void BoxDamage::onStart() {
    if (auto* fx = object().getInChildren<ParticleEffect>(true)) {
        _go = &fx->object();
        _go->setActive(false);
    }
    _box = object().get<BoxCollider>();
    _body = object().get<RigidBody>();
}

void BoxDamage::onContactBegin(const Contact& c) {
    if (c.otherObject && c.otherObject->layer() == names::kLayerVehicle) DestroyBox();
}

void BoxDamage::DestroyBox() {
    // Each part is tested first, so a box lacking one still breaks with the rest.
    if (_go) _go->setActive(true);
    if (_box) _box->setEnabled(false);
    // Only the body goes: the object must stay, as the debris belongs to its hierarchy.
    if (_body) scene().remove(_body.get());
    if (auto* s = object().get<Sprite>()) s->setEnabled(false);
    broken_ = true;
}

}  // namespace wl
