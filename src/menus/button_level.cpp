/*
 * Sells one item. At start it finds the shared dialog and the controller, locks the parent button
 * and reads whether the item was bought; each frame it then compares the total with the price.
 * ConfirmBuy points the dialog's OK button at this item, and Buy charges the stored total, saves
 * the purchase and unlocks the parent.
 */
#include "menus/button_level.h"

#include <optional>

#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "menus/buy_level.h"
#include "menus/push_vehicle.h"
#include "run/game_controller.h"
#include "run/pref_keys.h"

namespace wl {

void ButtonLevel::describe(Describer<ButtonLevel>& d) {
    d.field("Name", &ButtonLevel::Name).field("price", &ButtonLevel::price);
    d.method("ConfirmBuy", &ButtonLevel::ConfirmBuy).method("Buy", &ButtonLevel::Buy);
}

int32_t ButtonLevel::openIconFor(std::string_view name) {
    if (name == "level2") return 1;
    if (name == "level4") return 2;
    if (name == "level6") return 3;
    if (name == "level8") return 4;
    return -1;
}

void ButtonLevel::onStart() {
    _gController = scene().find<GameController>();
    _mMenu = scene().find<BuyLevel>();
    if (_mMenu) {
        // Without a dialog both stay unset, and ConfirmBuy then stops before wiring anything.
        ok = _mMenu->_okBuy;
        _panel = _mMenu->_panelBuy;
    }
    _btn = object().get<Button>();
    _txt = object().getInChildren<TextLabel>();
    _anim = object().getInChildren<Animator>();
    if (_anim) _anim->setEnabled(false);
    if (object().parent()) _parentButton = object().parent()->get<Button>();
    // Locked by default; only a saved state of 1 or a successful Buy unlocks it.
    if (_parentButton) _parentButton->interactable = false;
    if (_txt) _txt->setText(std::to_string(price));
    if (price < 0) log().error("ButtonLevel \"" + Name + "\" on " + object().path() + ": a price below 0 is never charged");
    if (auto s = prefs().find(keys::bought(Name))) state = *s;
    if (state == 1) {
        if (_parentButton) _parentButton->interactable = true;
        purchased = true;
    }
}

void ButtonLevel::setAffordable(bool on) {
    if (_btn) _btn->interactable = on;
    if (_anim) _anim->setEnabled(on);
}

void ButtonLevel::onFrame() {
    // An item found bought in onStart is hidden here, on the button's first frame.
    if (purchased) {
        object().setActive(false);
        return;
    }
    if (_gController) totalScore = _gController->totalScore;
    // An exact match is enough: a total of 500 buys a price of 500.
    setAffordable(totalScore >= price);
}

void ButtonLevel::ConfirmBuy() {
    if (_panel) _panel->setActive(true);
    if (_mMenu && _mMenu->_txtPrice) _mMenu->_txtPrice->setText(std::to_string(price));
    if (!ok) return;
    // OK is shared by the buy buttons: without clearing, it would also buy the item asked about
    // before. This drops the click sound too, so that is added again below.
    ok->onClick.clear();
    // Held as references and checked at the click, since either object may be gone by then.
    Ref<ButtonLevel> self(this);
    Ref<BuyLevel> dialog = _mMenu;
    ok->onClick.add([self] {
        if (self) self->Buy();
    });
    ok->onClick.add([dialog] {
        if (dialog) dialog->PlayClickSound();
    });
}

void ButtonLevel::Buy() {
    // Once bought, never charged again; and the price is charged against the total as it is stored
    // now, not only against this frame's copy (two purchases in one frame, or another game sharing
    // the store, must not overspend it).
    if (purchased || price < 0) return;
    if (totalScore < price) return;
    if (!_gController) return;
    // An empty result means refused. With 500 in this copy, 200 stored and a price of 300, nothing
    // is bought and the total drops to 200.
    const std::optional<int32_t> left = prefs().spend(keys::totalScore, price);
    // Bought or refused, the controller now holds what is stored.
    _gController->totalScore = prefs().get(keys::totalScore);
    totalScore = _gController->totalScore;
    if (!left) return;
    state = 1;
    purchased = true;
    if (_parentButton) _parentButton->interactable = true;
    // Keyed by Name alone, so buttons with the same Name share one purchase.
    prefs().set(keys::bought(Name), state);
    object().setActive(false);
    if (_panel) _panel->setActive(false);
    if (scene().buildIndex() == kLevelScene)
        if (auto* badge = scene().find<PushVehicle>()) badge->RefreshPurchase();
    const int32_t icon = openIconFor(Name);
    // A name without an icon leaves the stored one as it was; "level4" stores 2.
    if (icon >= 0) prefs().set(keys::openIcon, icon);
}

}  // namespace wl
