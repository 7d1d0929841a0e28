#include "run/camera_focus.h"

namespace wl {

void CameraFocus::describe(Describer<CameraFocus>& d) {
    d.field("FocusTarget", &CameraFocus::FocusTarget);
}

void CameraFocus::onFrame() {
    if (!FocusTarget) return;
    // A fixed share per frame, not scaled by frame time.
    const Vec3 p = object().position();
    const Vec3 t = FocusTarget->position();
    object().setPosition(Vec3{0.7f * p.x + 0.3f * t.x, 0.7f * p.y + 0.3f * t.y, p.z});
}

}  // namespace wl
