/*
 * Sets its object's scale from pointer events that reach it by the method names registered in
 * describe. Both scales are fixed values, so repeated presses do not add up.
 */
#include "presentation/button_effect.h"

#include "engine/core/scene_object.h"

namespace wl {

void ButtonEffect::describe(Describer<ButtonEffect>& d) {
    d.method("onPointerDown", &ButtonEffect::onPointerDown).method("onPointerUp", &ButtonEffect::onPointerUp);
}

void ButtonEffect::onStart() { r_tform = object().get<UiRect>(); }

void ButtonEffect::onPointerDown() { object().setLocalScale(Vec3{kPressed, kPressed, kPressed}); }

void ButtonEffect::onPointerUp() { object().setLocalScale(Vec3{1, 1, 1}); }

}  // namespace wl
