#pragma once
// The shared confirmation dialog of the buy buttons: its OK button (re-wired by the buy button that
// opened it), its cancel button (wired in the scene to close it), the panel and the purchase click.
#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"

namespace wl {

class BuyLevel : public Component {
    WL_COMPONENT(BuyLevel)
  public:
    BuyLevel() {
        wantHooks(0);
        wantEvents(0);
    }
    Ref<Button> _okBuy;
    Ref<Button> _noBuy;
    Ref<SceneObject> _panelBuy;
    Ref<AudioSource> _audio;  // on the same object
    ClipRef _clip;
    Ref<TextLabel> _txtPrice;  // shows the price of the item the dialog was opened for

    void PlayClickSound();
    void ButtonNo() {}

    void onStart() override;

    static void describe(Describer<BuyLevel>& d);
};

}  // namespace wl
