/*
 * Oil contact spawns the scene's shared flame template as a child of the prop, and a timed removal
 * ends the fire.
 */
#include "hazards/flammable.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "run/effect_manager.h"
#include "run/names.h"

namespace wl {

void Flammable::onTriggerBegin(Collider& other) {
    if (other.object().tag() != names::kTagOil || _fire) return;
    auto* em = scene().find<EffectManager>();
    if (!em || !em->_vechicleFair) return;
    SceneObject* fire = scene().spawn(em->_vechicleFair, std::nullopt, std::nullopt, &object());
    if (!fire) return;
    // The spawn was given no position, so the flames are put at the prop's origin.
    fire->setLocalPosition(Vec3{0, 0, 0});
    _fire = fire;
    scene().remove(fire, kBurnSeconds);
}

}  // namespace wl
