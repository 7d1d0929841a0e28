#include "run/game_controller.h"

#include "engine/core/scene.h"
#include "run/i_game_manager.h"
#include "run/pref_keys.h"

namespace wl {

void GameController::describe(Describer<GameController>& d) {
    d.field("totalScore", &GameController::totalScore)
        .field("currentScore", &GameController::currentScore)
        .field("_iManager", &GameController::_iManager)
        .field("_pause", &GameController::_pause)
        .field("onBlood", &GameController::onBlood);
}

void GameController::onStart() {
    _iManager = scene().find<IGameManager>();
    if (prefs().hasKey(keys::kTotalScore)) totalScore = prefs().getInt(keys::kTotalScore);
    if (prefs().hasKey(keys::kBlood)) {
        // Only 0 and 1 mean anything; other values leave the scene's choice.
        const int32_t b = prefs().getInt(keys::kBlood);
        if (b == 0)
            onBlood = false;
        else if (b == 1)
            onBlood = true;
    }
}

void GameController::onFrame() {
    if (_iManager) currentScore = _iManager->curentScore;
}

}  // namespace wl
