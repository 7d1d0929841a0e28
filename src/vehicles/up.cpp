#include "vehicles/up.h"

#include "engine/core/scene.h"
#include "engine/physics/contact.h"
#include "run/names.h"

namespace wl {

void Up::describe(Describer<Up>&) {}

void Up::onStart() {
    _joint = object().get<FixedJoint>();
    _body = object().get<RigidBody>();
}

void Up::onContactBegin(const Contact& c) {
    if (!mounted() || !c.otherObject || c.otherObject->tag() == names::kTagVechicle) return;
    if (!(c.relativeVelocity.length() > kTearSpeed)) return;
    // Lets go within this very step, not only when the frame's removals run.
    _joint->setEnabled(false);
    scene().remove(_joint.get());
    _joint = nullptr;
}

}  // namespace wl
