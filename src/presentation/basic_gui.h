#pragma once
// A debug overlay with the frame rate alone (the help text is the label's, set in the scene).
#include "presentation/debug_overlay.h"

namespace wl {

class BasicGUI : public DebugOverlay {
    WL_COMPONENT(BasicGUI)
  public:
    static void describe(Describer<BasicGUI>& d) { describeOverlay(d); }
};

}  // namespace wl
