#pragma once
// One figure of a pile: the first time any figure of its group is knocked, this one is knocked too,
// so the pile comes down together.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace wl {

class Enemy;

class PyramideStick : public Component {
    WL_COMPONENT(PyramideStick)
  public:
    PyramideStick() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    std::vector<Ref<Enemy>> _pForse;  // the figures whose knocking knocks this one
    bool activate = false;

    void onFrame() override;

    static void describe(Describer<PyramideStick>& d);
};

}  // namespace wl
