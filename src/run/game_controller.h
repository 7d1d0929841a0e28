#pragma once
// Holds the in-memory total score (the currency), mirrors the crash score for the score displays and
// carries the blood switch. Writers of the total change `totalScore` first, then save it.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace wl {

class IGameManager;

class GameController : public Component {
    WL_COMPONENT(GameController)
  public:
    int32_t totalScore = 0;
    int32_t currentScore = 0;
    Ref<IGameManager> _iManager;
    bool _pause = false;  // recorded by the pause menu; time control reads the game manager's
    bool onBlood = true;

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<GameController>& d);
};

}  // namespace wl
