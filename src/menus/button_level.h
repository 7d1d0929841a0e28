#pragma once
// The buy button over one locked item (a level, a vehicle, a skin). It shows the price, can be
// clicked and pulses while the total score reaches the price, and opens the shared dialog, whose OK
// button then buys this item. A bought item is saved under the button's `Name` and its own button is
// uncovered for good.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/render/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"

namespace wl {

class BuyLevel;
class GameController;

class ButtonLevel : public Component {
    WL_COMPONENT(ButtonLevel)
  public:
    ButtonLevel() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    std::string Name = "level";
    int32_t price = 0;
    Ref<Button> ok;
    Ref<SceneObject> _panel;
    Ref<BuyLevel> _mMenu;
    Ref<GameController> _gController;
    int32_t totalScore = 0;
    Ref<Button> _btn;
    Ref<TextLabel> _txt;
    int32_t state = 0;
    Ref<Button> _parentButton;
    bool purchased = false;
    Ref<Animator> _anim;

    static constexpr int kLevelScene = 2;

    // The "open_icon" value a purchase of this name stores, or -1 for none.
    static int32_t openIconFor(std::string_view name);

    void ConfirmBuy();
    void Buy();

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<ButtonLevel>& d);

  private:
    void setAffordable(bool on);
};

}  // namespace wl
