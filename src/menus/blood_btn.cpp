/*
 * Takes the saved choice at start, or keeps the scene's own, and hands it through show() to both
 * the label and the game controller. A click flips the choice, runs show() again and saves it.
 */
#include "menus/blood_btn.h"

#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "presentation/localization_manager.h"
#include "run/game_controller.h"
#include "run/pref_keys.h"

namespace wl {

void BloodBtn::describe(Describer<BloodBtn>& d) {
    d.field("slowMo", &BloodBtn::slowMo).field("onKey", &BloodBtn::onKey).field("offKey", &BloodBtn::offKey);
    d.method("ChangeSlowMo", &BloodBtn::ChangeSlowMo);
}

std::string BloodBtn::word(const std::string& key, const char* fallback) const {
    LocalizationManager* m = LocalizationManager::of(scene());
    // An empty key is never looked up; it gives the fallback, as a missing word does.
    const std::string* w = (m && !key.empty()) ? m->findWord(key) : nullptr;
    return w ? *w : fallback;
}

void BloodBtn::show() {
    if (_txt) _txt->setText(slowMo ? word(onKey, "on") : word(offKey, "off"));
    if (_gController) _gController->onBlood = slowMo;
}

void BloodBtn::onStart() {
    // Both references must be found before show(), which skips whichever is null.
    _txt = object().getInChildren<TextLabel>();
    _gController = scene().find<GameController>();
    // Only 0 and 1 are read; any other saved value reads as missing and the scene's choice stays.
    if (auto b = prefs().find(keys::blood)) slowMo = *b == 1;
    show();
}

void BloodBtn::ChangeSlowMo() {
    slowMo = !slowMo;
    show();
    prefs().set(keys::blood, slowMo ? 1 : 0);
}

}  // namespace wl
