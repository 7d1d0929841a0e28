/*
 * Start-up records the pose and the angle to the target; each frame then reapplies them.
 */
#include "hazards/lantern_fixer.h"

namespace wl {

void LanternFixer::describe(Describer<LanternFixer>& d) {
    d.field("DirectionTarget", &LanternFixer::DirectionTarget);
}

void LanternFixer::onStart() {
    mInitLocalPos = object().localPosition();
    mInitZ = object().position().z;
    const float target = DirectionTarget ? DirectionTarget->rotation() : 0.0f;
    // Own angle 30 with the target at 10 stores 20; a target later at 50 turns the object to 70.
    mInitAngleDelta = Vec3{0, 0, object().rotation() - target};
}

void LanternFixer::onFrame() {
    object().setLocalPosition(mInitLocalPos);
    const Vec3 p = object().position();
    // Depth comes after the local reset, which would otherwise overwrite it.
    object().setPosition(Vec3{p.x, p.y, mInitZ});
    if (DirectionTarget) object().setRotation(DirectionTarget->rotation() + mInitAngleDelta.z);
}

}  // namespace wl
