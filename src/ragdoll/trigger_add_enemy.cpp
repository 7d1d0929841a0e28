/*
 * Hides the target in onCreate or onStart, as `_on_start_trigger` says, and waits for a collider
 * on the vehicle layer. The first one activates the target or swaps it for a spawned copy, after
 * which the component removes itself.
 */
#include "ragdoll/trigger_add_enemy.h"

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "run/names.h"

namespace wl {

void TriggerAddEnemy::describe(Describer<TriggerAddEnemy>& d) {
    d.field("_target", &TriggerAddEnemy::_target)
        .field("_on_start_trigger", &TriggerAddEnemy::_on_start_trigger)
        .field("_is_instantiate", &TriggerAddEnemy::_is_instantiate)
        .field("_enemy", &TriggerAddEnemy::_enemy)
        .field("isActivateTrigger", &TriggerAddEnemy::isActivateTrigger);
}

void TriggerAddEnemy::onCreate() {
    if (!_on_start_trigger && _target) _target->setActive(false);
}

void TriggerAddEnemy::onStart() {
    if (_on_start_trigger && _target) _target->setActive(false);
}

void TriggerAddEnemy::onTriggerBegin(Collider& other) {
    if (other.object().layer() != names::kLayerVehicle || isActivateTrigger || !_target) return;
    _target->setActive(true);
    // Blocks a second entry should another contact arrive before the removal below takes effect.
    isActivateTrigger = true;
    if (_is_instantiate) {
        const float turn = float(random().range(0, 360));
        // Spawned before the target is removed, since its position is needed.
        if (_enemy) scene().spawn(_enemy, _target->position(), turn);
        scene().remove(_target.get());
    }
    scene().remove(this);
}

}  // namespace wl
