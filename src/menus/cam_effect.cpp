/*
 * Runs the screen transitions as routines that move one step per wait. CloseScreen raises the
 * vignette to full and may then load a scene; ScreenBlack fades to black and back, replacing the
 * tractor in between.
 */
#include "menus/cam_effect.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "menus/respawn_menu.h"

namespace wl {

void CamEffect::describe(Describer<CamEffect>& d) {
    d.field("_black", &CamEffect::_black);
    d.method("RestartLevel", &CamEffect::RestartLevel).method("PlayLevel", &CamEffect::PlayLevel);
}

void CamEffect::onStart() { _vig = object().get<Vignette>(); }

void CamEffect::RestartLevel() { startRoutine(CloseScreen(-1)); }

void CamEffect::PlayLevel(int _level) { startRoutine(CloseScreen(_level)); }

void CamEffect::PlayScreenBlack(SceneObject* _go) { startRoutine(ScreenBlack(_go)); }

Routine CamEffect::CloseScreen(int level) {
    // Float steps, as the fade always ran: 0.15, 0.25, ..., 0.95 is nine frames.
    for (float i = kFadeFrom; !(i > 1.0f); i += kFadeStep) {
        if (_vig) _vig->intensity = i;
        // Set on every step, so a pause or slow motion set meanwhile is undone before the next
        // wait.
        time().timeScale = 1;
        co_await wait(kStepSeconds);
    }
    // The loop stops near 0.95, so full closure is set here.
    if (_vig) _vig->intensity = 1;
    if (level >= 0 && services().scenes) services().scenes->load(level);
}

void CamEffect::setBlack(float alpha) {
    // Below 0 is invisible; the image takes no negative alpha.
    if (_black) _black->color = Color{0, 0, 0, alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha)};
}

Routine CamEffect::ScreenBlack(Ref<SceneObject> go) {
    float i = kBlinkFrom;
    bool respawned = false;
    // Alpha is 1 - |i|: -1.1 clamps to 0, -0.5 gives 0.5, and 0 gives full black.
    setBlack(1 - std::fabs(i));
    co_await wait(kStepSeconds);
    for (;;) {
        i += 0.1f;
        if (!(i < kBlinkTo)) break;
        // Added-up float steps may miss 0 exactly, hence >= and a flag that allows one respawn.
        if (i >= 0 && !respawned) {
            if (auto* r = scene().find<RespawnMenu>()) r->RespawnTracktor(go.get());
            respawned = true;
        }
        setBlack(1 - std::fabs(i));
        co_await wait(kStepSeconds);
    }
}

}  // namespace wl
