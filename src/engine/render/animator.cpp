/*
 * Pulses the object's scale as a sine around the scale it had when first enabled, and restores
 * that scale when disabled.
 */
#include "engine/render/animator.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace wl {

void Animator::onEnable() {
    if (!haveBase_) {
        base_ = object().localScale();
        haveBase_ = true;
    }
    phase_ = 0;
}

void Animator::onDisable() {
    if (haveBase_) object().setLocalScale(base_);
}

void Animator::onFrame() {
    phase_ += double(time().unscaledDeltaTime) * speed;
    // An amount of 0.08 swings the factor between 0.92 and 1.08.
    float k = 1 + amount * float(std::sin(phase_ * 2 * 3.14159265358979));
    object().setLocalScale({base_.x * k, base_.y * k, base_.z});
}

}  // namespace wl
