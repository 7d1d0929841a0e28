/*
 * Each frame turns the camera's position into one texture offset shared by all layers and moves
 * this object under the camera.
 */
#include "presentation/new_parallax.h"

namespace wl {

void NewParallax::describe(Describer<NewParallax>& d) {
    d.field("_cam", &NewParallax::_cam).field("_layers", &NewParallax::_layers);
}

void NewParallax::onStart() {
    for (auto& l : _layers)
        if (l) l->sortingOrder = kSortingOrder;
}

void NewParallax::onFrame() {
    if (!_cam) return;
    const Vec3 c = _cam->position();
    for (auto& l : _layers) {
        if (!l) continue;
        // A camera at (40, 8) gives the offset (-1, -0.2).
        l->setTextureOffset(Vec2{c.x * kScroll, c.y * kScroll} * -1.0f);
        object().setPosition(Vec3{c.x, c.y, 0});
    }
}

}  // namespace wl
