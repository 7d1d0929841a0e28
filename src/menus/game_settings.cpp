#include "menus/game_settings.h"

#include "engine/core/prefs.h"
#include "run/pref_keys.h"

namespace wl {

void GameSettings::describe(Describer<GameSettings>& d) {
    d.field("_sliderCam", &GameSettings::_sliderCam).field("_sliderSlowMo", &GameSettings::_sliderSlowMo);
    d.method("ChangeCamZoom", &GameSettings::ChangeCamZoom).method("ChangeSlowMo", &GameSettings::ChangeSlowMo);
}

void GameSettings::onStart() {
    // A saved value outside the slider's range comes back brought into it by the key's range.
    if (auto z = prefs().find(keys::sliderCam)) {
        _camZoom = *z;
    } else {
        _camZoom = kDefaultZoom;
        prefs().set(keys::sliderCam, _camZoom);
    }
    if (auto m = prefs().find(keys::sliderSlowMo)) {
        _slowMo = *m;
    } else {
        _slowMo = kDefaultSlowMo;
        prefs().set(keys::sliderSlowMo, _slowMo);
    }
    // Putting the saved values on the sliders is not a change: nothing is written back.
    if (_sliderCam) _sliderCam->setValueWithoutNotify(_camZoom);
    if (_sliderSlowMo) _sliderSlowMo->setValueWithoutNotify(_slowMo);
}

void GameSettings::ChangeCamZoom() {
    if (!_sliderCam) return;
    _camZoom = _sliderCam->value();
    prefs().set(keys::sliderCam, _camZoom);
}

void GameSettings::ChangeSlowMo() {
    if (!_sliderSlowMo) return;
    _slowMo = _sliderSlowMo->value();
    prefs().set(keys::sliderSlowMo, _slowMo);
}

}  // namespace wl
