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
    LocalizationManager* m = LocalizationManager::instance.get();
    const std::string* w = (m && !key.empty()) ? m->findWord(key) : nullptr;
    return w ? *w : fallback;
}

void BloodBtn::show() {
    if (_txt) _txt->setText(slowMo ? word(onKey, "on") : word(offKey, "off"));
    if (_gController) _gController->onBlood = slowMo;
}

void BloodBtn::onStart() {
    _txt = object().getInChildren<TextLabel>();
    _gController = scene().find<GameController>();
    if (prefs().hasKey(keys::kBlood)) {
        const int32_t b = prefs().getInt(keys::kBlood);
        if (b == 0) slowMo = false;
        else if (b == 1) slowMo = true;
    }
    show();
}

void BloodBtn::ChangeSlowMo() {
    slowMo = !slowMo;
    show();
    prefs().setInt(keys::kBlood, slowMo ? 1 : 0);
}

}  // namespace wl
