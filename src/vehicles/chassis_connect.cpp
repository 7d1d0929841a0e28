/*
 * Keeps a flag from contact events: touching something on the ground layer sets it, and the end of
 * such a contact clears it. Other layers leave it unchanged.
 */
#include "vehicles/chassis_connect.h"

#include "engine/core/scene_object.h"
#include "engine/physics/contact.h"
#include "run/names.h"

namespace wl {

void ChassisConnect::describe(Describer<ChassisConnect>& d) {
    d.field("_onGround", &ChassisConnect::_onGround);
}

void ChassisConnect::onContactBegin(const Contact& c) {
    if (c.otherObject && c.otherObject->layer() == names::kLayerGround) _onGround = true;
}

void ChassisConnect::onContactEnd(const Contact& c) {
    if (c.otherObject && c.otherObject->layer() == names::kLayerGround) _onGround = false;
}

}  // namespace wl
