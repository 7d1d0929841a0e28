/*
 * Remembers where the camera started and each frame places the layers by its travel since then.
 */
#include "presentation/paralax.h"

namespace wl {

void Paralax::describe(Describer<Paralax>& d) {
    d.field("_cam", &Paralax::_cam).field("layers", &Paralax::layers);
}

void Paralax::onStart() {
    if (_cam) _camStartPos = _cam->position();
}

void Paralax::onFrame() {
    if (!_cam) return;
    // Camera 4 units right of its start: layer 2 has factor 11 x 0.025 = 0.275 and stands at x =
    // -1.1.
    _camDefference = _camStartPos - _cam->position();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i]) layers[i]->setPosition(_camDefference * factor(int(i)));
}

}  // namespace wl
