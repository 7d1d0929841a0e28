#pragma once
// A debug overlay with the frame rate and the menu and camera keys; the help label may stand anywhere in
// the interface and is shown and hidden with the overlay.
#include "presentation/debug_overlay.h"

namespace wl {

class LerpzGUI : public DebugOverlay {
    WL_COMPONENT(LerpzGUI)
  public:
    Ref<TextLabel> _help;  // the key help, shown with the frame rate

    static void describe(Describer<LerpzGUI>& d) {
        describeOverlay(d);
        d.field("_help", &LerpzGUI::_help);
    }

  protected:
    void shownChanged(bool on) override {
        if (_help) _help->object().setActive(on);
    }
};

}  // namespace wl
