#pragma once
// The nitro flame: `_nitro` shows exactly while "Boom" is held, on any vehicle (with or without
// nitro of its own).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class CarNitro : public Component {
    WL_COMPONENT(CarNitro)
  public:
    CarNitro() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    Ref<SceneObject> _nitro;  // the flame

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<CarNitro>& d);

  private:
    Input::ButtonId boom_ = -1;
};

}  // namespace wl
