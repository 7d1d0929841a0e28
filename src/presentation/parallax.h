#pragma once
// A background layer that moves with the camera (a child of it) and scrolls its pattern by how far it
// has travelled sideways: offset ((start x - x) x speed, 0) tiles. A negative speed lets the pattern
// fall behind the world, a far layer; the nearer the layer, the larger its share of the travel.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/render/mesh_renderer.h"

namespace wl {

class Parallax : public Component {
    WL_COMPONENT(Parallax)
  public:
    Parallax() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    float start_pos = 0;
    float cur_pos = 0;
    Ref<MeshRenderer> _mat;  // whose pattern scrolls; the renderer on this object when not set
    float speed = 0;         // tiles per world unit travelled

    static constexpr int kSortingOrder = -50;

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<Parallax>& d);
};

}  // namespace wl
