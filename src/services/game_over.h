#pragma once
// On the game-over panel: each time the panel becomes active, an interstitial is asked for.
#include "engine/core/component.h"

namespace wl {

class GameOver : public Component {
    WL_COMPONENT(GameOver)
  public:
    GameOver() {
        wantHooks(0);
        wantEvents(0);
    }
    void onEnable() override;
};

}  // namespace wl
