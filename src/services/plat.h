#pragma once
// Shows its object only on the "OPPO" platform: everywhere else it is hidden before its first frame.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace wl {

class plat : public Component {
    WL_COMPONENT(plat)
  public:
    plat() {
        wantHooks(0);
        wantEvents(0);
    }
    Ref<SceneObject> self;
    void onStart() override;
};

}  // namespace wl
