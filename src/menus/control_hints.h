#pragma once
// The control hints of the first level: shown while the player picks a vehicle and for a few
// seconds of driving, then out of the way for good. The lines for the nitro and the gun show only
// while the chosen vehicle has them.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class IGameManager;

class ControlHints : public Component {
    WL_COMPONENT(ControlHints)
  public:
    ControlHints() { wantHooks(kFrame); }
    float seconds = 6;  // of driving, once the run has started
    Ref<SceneObject> _nitro;  // the line about the nitro
    Ref<SceneObject> _fire;   // the line about the gun

    void onStart() override;
    void onFrame() override;

    float shownFor() const { return running_; }

    static void describe(Describer<ControlHints>& d);

  private:
    Ref<IGameManager> manager_;
    float running_ = 0;
};

}  // namespace wl
