#pragma once
// Keeps a figure of the level hidden until the player's vehicle (layer 9) enters this trigger; then
// shows it, or puts a fresh copy of `_enemy` at its place, turned at random. Fires once.
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class TriggerAddEnemy : public Component {
    WL_COMPONENT(TriggerAddEnemy)
  public:
    TriggerAddEnemy() {
        wantHooks(0);
        wantEvents(kTriggerBegin);
    }
    Ref<SceneObject> _target;
    // Hide the target before the first frame (after the whole scene was created) rather than at once.
    bool _on_start_trigger = false;
    bool _is_instantiate = false;  // put a copy of `_enemy` in the target's place
    TemplateRef _enemy;
    bool isActivateTrigger = false;

    void onCreate() override;
    void onStart() override;
    void onTriggerBegin(Collider& other) override;

    static void describe(Describer<TriggerAddEnemy>& d);
};

}  // namespace wl
