#pragma once
// A trigger placed in a level that starts things when the player gets there: the moment an object on
// `layer` (9, the player's vehicle, unless set otherwise; -1 for any) enters its trigger collider, its
// `onEnter` actions run (a torch's Activate, a crate's Boom, ...), after the components listed in
// `enable` are switched on and those in `disable` off: a hazard far down the road can stand still
// (and its bodies sleep) until the vehicle comes, and stop again once it has gone by, instead of
// working the whole run for nobody. Once, unless `repeat` is set.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class LevelTrigger : public Component {
    WL_COMPONENT(LevelTrigger)
  public:
    LevelTrigger() {
        wantHooks(0);
        wantEvents(kTriggerBegin);
    }
    int layer = 9;
    bool repeat = false;
    std::vector<Ref<Component>> enable, disable;
    ActionList onEnter;
    bool fired = false;

    void onTriggerBegin(Collider& other) override;

    static void describe(Describer<LevelTrigger>& d);
};

}  // namespace wl
