/*
 * An entering object passes the once-only and layer tests, then the component lists are switched
 * and the actions run.
 */
#include "hazards/level_trigger.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace wl {

void LevelTrigger::describe(Describer<LevelTrigger>& d) {
    d.field("layer", &LevelTrigger::layer)
        .field("repeat", &LevelTrigger::repeat)
        .field("enable", &LevelTrigger::enable)
        .field("disable", &LevelTrigger::disable)
        .field("onEnter", &LevelTrigger::onEnter)
        .field("fired", &LevelTrigger::fired);
}

void LevelTrigger::onTriggerBegin(Collider& other) {
    if (fired && !repeat) return;
    // Returning before `fired` is set keeps a wrong-layer object from using up the single shot.
    if (layer >= 0 && other.object().layer() != layer) return;
    fired = true;
    for (const Ref<Component>& r : enable)
        if (Component* c = r.get()) c->setEnabled(true);
    // Runs second, so a component in both lists ends up off.
    for (const Ref<Component>& r : disable)
        if (Component* c = r.get()) c->setEnabled(false);
    onEnter.invoke();
}

}  // namespace wl
