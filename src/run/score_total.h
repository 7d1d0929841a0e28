#pragma once
// A score display: shows the total (or, with isCurrentScore, the crash score) in groups of three digits.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/ui/text_label.h"

namespace wl {

class GameController;

class ScoreTotal : public Component {
    WL_COMPONENT(ScoreTotal)
  public:
    Ref<GameController> _gController;
    int32_t _totalScore = 0;
    int32_t _currentScore = 0;
    Ref<TextLabel> _txt;
    std::string score_space;  // the text shown last
    bool isCurrentScore = false;

    // "1234567" -> "1 234 567": a space before every group of three counted from the right.
    static std::string SpaceString(std::string s);

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<ScoreTotal>& d);
};

}  // namespace wl
