#pragma once
// The main camera's screen transitions: the closing vignette (alone, or before a scene change) and the
// black blink behind which the main menu's tractor is replaced at its darkest moment.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/vignette.h"
#include "engine/ui/image.h"

namespace wl {

class CamEffect : public Component {
    WL_COMPONENT(CamEffect)
  public:
    CamEffect() {
        wantHooks(0);
        wantEvents(0);
    }
    Ref<Vignette> _vig;  // on the same object
    Ref<Image> _black;   // full-screen, normally transparent

    static constexpr float kFadeFrom = 0.15f, kFadeStep = 0.1f, kStepSeconds = 0.01f;
    static constexpr float kBlinkFrom = -1.1f, kBlinkTo = 1.1f;

    // The closing fade with no scene change of its own.
    void RestartLevel();
    // The closing fade, then scene `_level`.
    void PlayLevel(int _level);
    // The black blink; at its darkest the scene's RespawnMenu replaces `_go`'s tractor.
    void PlayScreenBlack(SceneObject* _go);

    void onStart() override;

    static void describe(Describer<CamEffect>& d);

  private:
    Routine CloseScreen(int level);  // level < 0: no scene change
    Routine ScreenBlack(Ref<SceneObject> go);
    void setBlack(float alpha);
};

}  // namespace wl
