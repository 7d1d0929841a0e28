#pragma once
// The look the player chose for the menus ("style"): the sky's colour and a tint over the backdrop
// layers. Applied when the scene starts and at once when the style changes.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace wl {

class MenuStyle : public Component {
    WL_COMPONENT(MenuStyle)
  public:
    MenuStyle() {
        wantHooks(0);
        wantEvents(0);
    }
    Ref<Camera> _camera;
    std::vector<Color> skies;  // by style
    std::vector<Color> tints;  // by style, multiplied into each layer's own colour
    std::vector<Ref<MeshRenderer>> layers;
    int32_t style = 0;

    void Apply(int _num);

    void onStart() override;

    static void describe(Describer<MenuStyle>& d);

  private:
    std::vector<std::pair<Ref<MeshRenderer>, Color>> base_;
};

}  // namespace wl
