/*
 * On each frame copies both scores from the scene's game controller, groups the digits of the one
 * isCurrentScore picks and hands the text to the label on its own object. Without a controller the
 * label stays as it was.
 */
#include "run/score_total.h"

#include "engine/core/scene.h"
#include "run/game_controller.h"

namespace wl {

void ScoreTotal::describe(Describer<ScoreTotal>& d) {
    d.field("_gController", &ScoreTotal::_gController)
        .field("_totalScore", &ScoreTotal::_totalScore)
        .field("_currentScore", &ScoreTotal::_currentScore)
        .field("_txt", &ScoreTotal::_txt)
        .field("score_space", &ScoreTotal::score_space)
        .field("isCurrentScore", &ScoreTotal::isCurrentScore);
}

std::string ScoreTotal::SpaceString(std::string s) {
    // A leading minus is not a digit: "-100" stays "-100" rather than "- 100".
    const size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
    size_t i = s.size();
    // Working from the right keeps the positions still to come valid: "1234567" gets spaces at 4,
    // then 1, while "123" gets none.
    while (i > start + 3) {
        i -= 3;
        s.insert(i, " ");
    }
    return s;
}

void ScoreTotal::onStart() {
    _gController = scene().find<GameController>();
    _txt = object().get<TextLabel>();
}

void ScoreTotal::onFrame() {
    if (!_gController) return;
    _totalScore = _gController->totalScore;
    _currentScore = _gController->currentScore;
    score_space = SpaceString(std::to_string(isCurrentScore ? _currentScore : _totalScore));
    if (_txt) _txt->setText(score_space);
}

}  // namespace wl
