#include "menus/game_settings.h"

#include "engine/core/prefs.h"
#include "run/pref_keys.h"

namespace wl {

void GameSettings::describe(Describer<GameSettings>& d) {
    d.field("_sliderCam", &GameSettings::_sliderCam).field("_sliderSlowMo", &GameSettings::_sliderSlowMo);
    d.method("ChangeCamZoom", &GameSettings::ChangeCamZoom).method("ChangeSlowMo", &GameSettings::ChangeSlowMo);
}

void GameSettings::onStart() {
    if (prefs().hasKey(keys::kSliderCam)) {
        _camZoom = prefs().getFloat(keys::kSliderCam);
    } else {
        _camZoom = kDefaultZoom;
        prefs().setFloat(keys::kSliderCam, _camZoom);
    }
    if (prefs().hasKey(keys::kSliderSlowMo)) {
        _slowMo = prefs().getFloat(keys::kSliderSlowMo);
    } else {
        _slowMo = kDefaultSlowMo;
        prefs().setFloat(keys::kSliderSlowMo, _slowMo);
    }
    // Putting the saved values on the sliders is not a change: nothing is written back.
    if (_sliderCam) _sliderCam->setValueWithoutNotify(_camZoom);
    if (_sliderSlowMo) _sliderSlowMo->setValueWithoutNotify(_slowMo);
}

void GameSettings::ChangeCamZoom() {
    if (!_sliderCam) return;
    _camZoom = _sliderCam->value();
    prefs().setFloat(keys::kSliderCam, _camZoom);
}

void GameSettings::ChangeSlowMo() {
    if (!_sliderSlowMo) return;
    _slowMo = _sliderSlowMo->value();
    prefs().setFloat(keys::kSliderSlowMo, _slowMo);
}

}  // namespace wl
