/*
 * Scrolls a texture by the object's sideways travel since its start.
 */
#include "presentation/parallax.h"

#include "engine/core/scene_object.h"

namespace wl {

void Parallax::describe(Describer<Parallax>& d) {
    d.field("_mat", &Parallax::_mat).field("speed", &Parallax::speed);
}

void Parallax::onStart() {
    start_pos = object().position().x;
    if (!_mat) _mat = object().get<MeshRenderer>();
    // Applies to this object's own renderer, even when `_mat` names another.
    if (auto* r = object().get<MeshRenderer>()) r->sortingOrder = kSortingOrder;
}

void Parallax::onFrame() {
    cur_pos = object().position().x;
    // Start 10, now 30, speed -0.05: the offset is 1 tile.
    if (_mat) _mat->setTextureOffset(Vec2{(start_pos - cur_pos) * speed, 0});
}

}  // namespace wl
