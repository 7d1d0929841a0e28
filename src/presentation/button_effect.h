#pragma once
// A button that gives a little under the finger: its pointer-down event shrinks it to 0.95, its
// pointer-up event puts it back to exactly 1.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/ui/ui_rect.h"

namespace wl {

class ButtonEffect : public Component {
    WL_COMPONENT(ButtonEffect)
  public:
    ButtonEffect() {
        wantHooks(0);
        wantEvents(0);
    }
    Ref<UiRect> r_tform;

    static constexpr float kPressed = 0.95f;

    void onPointerDown();
    void onPointerUp();

    void onStart() override;

    static void describe(Describer<ButtonEffect>& d);
};

}  // namespace wl
