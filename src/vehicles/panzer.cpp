/*
 * Runs a gun from one timer that is both the reload clock and the button's fill. A press with the
 * timer at `kReload` or more fires and restarts it; otherwise it climbs until it passes that mark.
 */
#include "vehicles/panzer.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "run/effect_manager.h"
#include "run/i_game_manager.h"
#include "run/names.h"
#include "vehicles/shot_stats.h"

namespace wl {

void Panzer::describe(Describer<Panzer>& d) {
    d.field("_img_fire", &Panzer::_img_fire).field("timer", &Panzer::timer);
}

void Panzer::onStart() {
    _audio = object().get<AudioSource>();
    // The button is hidden until the run starts: look among inactive children too.
    if (IGameManager* gm = scene().find<IGameManager>(); gm && gm->_btnFire)
        _img_fire = gm->_btnFire->getInChildren<Image>(true);
    timer = kReload;
    effects_ = scene().find<EffectManager>();
    boom_ = input().button(names::kButtonBoom);
}

void Panzer::onFrame() {
    const float dt = time().deltaTime;
    // With frames of 0.25 seconds, a shot sets the timer to 0.25 and the fourth frame, counting
    // the shot's, brings it to 1; the next frame can fire.
    if (timer >= kReload && input().pressed(boom_)) {
        Fire();
        timer = dt;  // reloading from this frame on
    } else if (timer <= kReload) {
        timer += dt;
    }
    // The timer serves as the fill directly because `kReload` is 1.
    if (_img_fire) _img_fire->fillAmount = timer;
}

void Panzer::Fire() {
    if (_audio && _audio->clip) _audio->playOnce(_audio->clip);
    // The shot is counted even when no effect manager exists to spawn a shell.
    scene().module<ShotStats>().shots += 1;
    if (!effects_) return;
    const Vec3 at = object().position();
    const float facing = object().rotation();
    if (effects_->_hitFire)
        if (SceneObject* flash = scene().spawn(effects_->_hitFire, at, facing))
            scene().remove(flash, kFlashSeconds);
    if (effects_->_bullet) scene().spawn(effects_->_bullet, at, facing);
}

}  // namespace wl
