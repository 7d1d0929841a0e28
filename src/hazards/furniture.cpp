/*
 * A hard enough contact switches the joint off and sets a flag that makes later contacts return
 * early.
 */
#include "hazards/furniture.h"

#include "engine/core/scene_object.h"
#include "engine/physics/contact.h"
#include "engine/physics/fixed_joint.h"
#include "run/names.h"

namespace wl {

void Furniture::describe(Describer<Furniture>& d) {
    d.field("disconnect", &Furniture::disconnect);
}

void Furniture::onContactBegin(const Contact& c) {
    if (disconnect || (c.otherObject && c.otherObject->tag() == names::kTagFurniture)) return;
    // Squared speeds are compared: (2, 1) gives exactly 5 and holds, (2, 2) gives 8 and breaks
    // loose.
    if (!(c.relativeVelocity.sqrLength() > kLooseSqrSpeed)) return;
    if (auto* fixed = object().get<FixedJoint>()) fixed->setEnabled(false);
    disconnect = true;
}

}  // namespace wl
