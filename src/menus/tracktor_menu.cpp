/*
 * Times how long the tractor lies tipped over. The contact handlers track whether the body touches
 * the ground; onFrame combines that with the first two wheels and asks for the blink once the
 * limit is passed. resp then stays set, so the request is made once.
 */
#include "menus/tracktor_menu.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/contact.h"
#include "menus/cam_effect.h"
#include "run/names.h"

namespace wl {

void TracktorMenu::describe(Describer<TracktorMenu>& d) {
    d.field("isFly", &TracktorMenu::isFly)
        .field("_onGround", &TracktorMenu::_onGround)
        .field("resp", &TracktorMenu::resp)
        .field("tmpTimer", &TracktorMenu::tmpTimer);
}

void TracktorMenu::onStart() {
    // The wheels may be siblings of this object, so the search starts at its parent when there is
    // one.
    SceneObject* top = object().parent() ? object().parent() : &object();
    _chassis.clear();
    for (auto* c : top->getAllInChildren<ChassisConnect>()) _chassis.push_back(c);
}

void TracktorMenu::onFrame() {
    // A missing wheel counts as off the ground.
    if (_onGround && !wheelOnGround(0) && !wheelOnGround(1)) {
        isFly = true;
        tmpTimer += time().deltaTime;
        if (tmpTimer > kTippedSeconds && !resp) {
            if (auto* fx = scene().find<CamEffect>()) fx->PlayScreenBlack(&object());
            resp = true;
        }
    } else {
        isFly = false;
        // The time must be unbroken: 0.9 seconds tipped followed by one frame on a wheel starts
        // again from 0.
        tmpTimer = 0;
    }
}

void TracktorMenu::onContactBegin(const Contact& c) {
    if (c.otherObject && c.otherObject->layer() == names::kLayerGround) _onGround = true;
}

void TracktorMenu::onContactEnd(const Contact& c) {
    if (c.otherObject && c.otherObject->layer() == names::kLayerGround) _onGround = false;
}

}  // namespace wl
