#include "presentation/view_anchor.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "run/names.h"

namespace wl {

void ViewAnchor::onStart() {
    if (SceneObject* c = scene().findWithTag(names::kTagMainCamera)) cam_ = c->get<Camera>();
}

Vec3 ViewAnchor::target() const {
    const Camera* c = cam_.get();
    if (!c) return object().position();
    const Vec3 w = c->screenToWorld(
        Vec3{viewport.x * float(c->viewportWidth), viewport.y * float(c->viewportHeight), 0});
    return Vec3{w.x, w.y, object().position().z};
}

void ViewAnchor::onFrame() {
    if (!cam_) return;
    shown_ += time().deltaTime;
    if (shown_ < after) return;
    const Vec3 to = target();
    // Out of sight it simply appears at its spot; in sight it glides there.
    const Vec3 seen = cam_->worldToScreen(object().position());
    const bool inView = seen.x >= 0 && seen.y >= 0 && seen.x <= float(cam_->viewportWidth) &&
                        seen.y <= float(cam_->viewportHeight);
    if (glide <= 0 || !inView) {
        object().setPosition(to);
        return;
    }
    // Frame-rate independent approach; real time, so slow motion does not leave it behind.
    const float k = 1 - std::exp(-glide * time().unscaledDeltaTime);
    const Vec3 p = object().position();
    object().setPosition(Vec3{p.x + (to.x - p.x) * k, p.y + (to.y - p.y) * k, p.z});
}

}  // namespace wl
