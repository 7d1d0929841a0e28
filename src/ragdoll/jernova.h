#pragma once
// A grinder: a trigger that swallows figure parts. Every part that enters (tagged "Enemy", with a
// Body) is cut loose from its figure and, a frame later, comes out at `_exit` with a splash of blood
// (and the exit's own effect, when it has one). It scores nothing itself: the part's own contacts do.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace wl {

class EffectManager;

class Jernova : public Component {
    WL_COMPONENT(Jernova)
  public:
    Jernova() {
        wantHooks(0);
        wantEvents(kTriggerBegin);
    }
    Ref<SceneObject> _exit;
    Ref<EffectManager> _eManager;

    static constexpr float kBloodSeconds = 1.5f;

    Routine SpawnFlesh(Ref<SceneObject> go);

    void onStart() override;
    void onTriggerBegin(Collider& other) override;

    static void describe(Describer<Jernova>& d);
};

}  // namespace wl
