#pragma once
// The settings panel's two sliders: camera zoom and slow-motion strength. Each saves its value as it
// moves; the game reads both when a scene starts, so they act from the next scene load.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/ui/slider.h"

namespace wl {

class GameSettings : public Component {
    WL_COMPONENT(GameSettings)
  public:
    GameSettings() {
        wantHooks(0);
        wantEvents(0);
    }
    float _camZoom = 0;
    float _slowMo = 0;
    Ref<Slider> _sliderCam;
    Ref<Slider> _sliderSlowMo;

    static constexpr float kDefaultZoom = 17;
    static constexpr float kDefaultSlowMo = 1.7f;

    void ChangeCamZoom();
    void ChangeSlowMo();

    void onStart() override;

    static void describe(Describer<GameSettings>& d);
};

}  // namespace wl
