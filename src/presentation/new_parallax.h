#pragma once
// Background layers that travel with the camera and scroll their textures by its position: every
// layer's pattern is offset by the camera's (x, y) x -0.025 tiles, and this object stands where the
// camera is. The depth comes from the layers' own tile sizes: a larger tile moves further per step.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"

namespace wl {

class NewParallax : public Component {
    WL_COMPONENT(NewParallax)
  public:
    NewParallax() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    Ref<SceneObject> _cam;
    std::vector<Ref<MeshRenderer>> _layers;

    static constexpr float kScroll = 0.025f;
    static constexpr int kSortingOrder = -50;

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<NewParallax>& d);
};

}  // namespace wl
