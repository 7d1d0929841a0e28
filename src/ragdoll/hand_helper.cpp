/*
 * Shows the tutorial hand or puts it away at start, according to the stored choice, and passes its
 * position to CreateStickman for demonstration figures.
 */
#include "ragdoll/hand_helper.h"

#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "ragdoll/create_stickman.h"
#include "run/pref_keys.h"

namespace wl {

void HandHelper::describe(Describer<HandHelper>& d) {
    d.field("text", &HandHelper::text).field("gaz", &HandHelper::gaz);
    d.method("AddStick", &HandHelper::AddStick).method("HideHelper", &HandHelper::HideHelper);
}

void HandHelper::onStart() {
    if (gaz) gaz->setActive(false);
    // With nothing stored _hide keeps its 0 and the hand stays up.
    if (auto h = prefs().find(keys::helper)) _hide = *h;
    if (_hide == 1) dismissed();
    _create = scene().find<CreateStickman>();
}

void HandHelper::dismissed() {
    if (text) text->setActive(false);
    if (gaz) gaz->setActive(true);
    object().setActive(false);
}

void HandHelper::AddStick() {
    if (!_create) return;
    const Vec3 p = object().position();
    _create->AddStickHelper(Vec3{p.x, p.y, 0});
}

void HandHelper::HideHelper() {
    dismissed();
    // onStart reads this 1 back and dismisses the hand straight away.
    prefs().set(keys::helper, 1);
}

}  // namespace wl
