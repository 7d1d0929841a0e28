#pragma once
// The main menu's first respawn zone: a vehicle entering it, or a tractor that tipped over, is
// replaced behind a black blink by a fresh tractor at `_point`, and the show's enemy figure by a fresh
// one.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class RespawnMenu : public Component {
    WL_COMPONENT(RespawnMenu)
  public:
    RespawnMenu() {
        wantHooks(0);
        wantEvents(kTriggerBegin);
    }
    Ref<SceneObject> zomb;
    Ref<SceneObject> _point;
    TemplateRef _zombie;
    TemplateRef _tractor;

    // Replaces the enemy figure and the tractor `_go` belongs to. A tractor already on its way out or
    // gone (its other parts entering the zone, a second blink) is not replaced twice.
    void RespawnTracktor(SceneObject* _go);

    void onTriggerBegin(Collider& other) override;

    static void describe(Describer<RespawnMenu>& d);

  private:
    std::vector<Ref<SceneObject>> asked_;  // roots a blink has been started for
};

}  // namespace wl
