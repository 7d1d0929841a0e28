/*
 * Reads the stored total and blood switch once, at start, and copies the game manager's crash
 * score every frame.
 */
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
    // With nothing stored, the total set in the scene stays.
    if (auto t = prefs().find(keys::totalScore)) totalScore = *t;
    // A value other than 0 or 1 reads as missing and leaves the scene's choice.
    if (auto b = prefs().find(keys::blood)) onBlood = *b == 1;
}

void GameController::onFrame() {
    // Without a game manager the last copied score is left standing.
    if (_iManager) currentScore = _iManager->curentScore;
}

}  // namespace wl
