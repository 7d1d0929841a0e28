#pragma once
// A button that goes back to the main menu.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class lvlButton : public Component {
    WL_COMPONENT(lvlButton)
  public:
    lvlButton() {
        wantHooks(0);
        wantEvents(0);
    }
    static constexpr int kMenuScene = 1;
    void LoadLevel();
    static void describe(Describer<lvlButton>& d) { d.method("LoadLevel", &lvlButton::LoadLevel); }
};

}  // namespace wl
