/*
 * Crossfades two audio layers by the body's speed each frame. Without a body the speed counts as
 * 0, and without a car controller the pitch is 1.
 */
#include "vehicles/engine_sound.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "vehicles/car_controller.h"

namespace wl {

void EngineSound::describe(Describer<EngineSound>& d) {
    d.field("_rev", &EngineSound::_rev)
        .field("topSpeed", &EngineSound::topSpeed)
        .field("volume", &EngineSound::volume);
}

float EngineSound::blendAt(float speed) const {
    if (!(topSpeed > 0)) return 1;
    // Eased in: little grit while pulling away, most of it in the upper half.
    const float t = clampf(std::fabs(speed) / topSpeed, 0, 1);
    // Smoothstep: at a quarter of `topSpeed` the blend is about 0.16, at half exactly 0.5.
    return t * t * (3 - 2 * t);
}

void EngineSound::onStart() {
    car_ = object().get<carController>();
    base_ = object().get<AudioSource>();  // the controller's own
    body_ = object().get<RigidBody>();
    // If both handles name one source, the rev writes would overwrite the base volume, so the rev
    // layer is dropped.
    if (_rev && _rev.get() == base_.get()) _rev = nullptr;
}

void EngineSound::onFrame() {
    const float speed = body_ ? body_->velocity().length() : 0.0f;
    const float t = blendAt(speed);
    const float pitch = car_ ? car_->_pitch : 1.0f;
    if (base_) {
        base_->volume = volume * (1 - t * 2 / 3);
        base_->pitch = pitch;
    }
    if (_rev) {
        _rev->volume = volume * t;
        _rev->pitch = pitch;
        _rev->mute = base_ ? base_->mute : _rev->mute;
    }
}

}  // namespace wl
