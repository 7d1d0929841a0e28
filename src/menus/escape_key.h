#pragma once
// The Escape key of a scene: it closes the topmost layer shown (the highest priority, among the
// scene's layers and those kept across scene loads, such as an advertisement), and when none is shown
// it runs the scene's own action (the level opens its pause panel, the menu asks before quitting).
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class EscapeLayer;

class EscapeKey : public Component {
    WL_COMPONENT(EscapeKey)
  public:
    EscapeKey() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    ActionList whenNothingOpen;

    // The layer Escape would close now, or null.
    EscapeLayer* topmost() const;
    void press();

    void onFrame() override;

    static void describe(Describer<EscapeKey>& d) {
        d.field("whenNothingOpen", &EscapeKey::whenNothingOpen);
        d.method("Press", &EscapeKey::press);
    }
};

}  // namespace wl
