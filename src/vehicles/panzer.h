#pragma once
// The tank's gun. "Boom" fires a shell from the gun's position along its facing once the gun has
// reloaded for a second of game time; a press while it reloads is lost, not kept for later. The
// reload shows as the fill of the fire button's picture. The gun fires whether or not the run has
// started (the button only shows once it has).
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"

namespace wl {

class EffectManager;

class Panzer : public Component {
    WL_COMPONENT(Panzer)
  public:
    Panzer() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    Ref<Image> _img_fire;     // the picture under the game manager's fire button
    float timer = 1;          // seconds since the last shot; starts loaded
    Ref<AudioSource> _audio;  // the gun's own source; its clip is the shot

    static constexpr float kReload = 1;
    static constexpr float kFlashSeconds = 1.5f;

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<Panzer>& d);

  private:
    void Fire();

    Ref<EffectManager> effects_;
    Input::ButtonId boom_ = -1;
};

}  // namespace wl
