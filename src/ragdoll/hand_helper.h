#pragma once
// The builder's tutorial hand: it drops demonstration figures where it points until the player
// dismisses it, which is remembered for good ("helper"). A control (`gaz`) stays hidden while it is up.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class CreateStickman;

class HandHelper : public Component {
    WL_COMPONENT(HandHelper)
  public:
    HandHelper() {
        wantHooks(0);
        wantEvents(0);
    }
    int32_t _hide = 0;
    Ref<CreateStickman> _create;
    Ref<SceneObject> text;
    Ref<SceneObject> gaz;

    // A demonstration figure where the hand is.
    void AddStick();
    void HideHelper();

    void onStart() override;

    static void describe(Describer<HandHelper>& d);

  private:
    void dismissed();
};

}  // namespace wl
