#pragma once
// Runs its actions every `interval` seconds of game time while its object is active: the rhythm of a
// looping animation (the tutorial hand's tap) without an animation system.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class IntervalActions : public Component {
    WL_COMPONENT(IntervalActions)
  public:
    IntervalActions() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    float interval = 2;
    float firstDelay = 0.5f;
    ActionList onTick;

    void onEnable() override { until_ = firstDelay; }
    void onFrame() override;

    static void describe(Describer<IntervalActions>& d) {
        d.field("interval", &IntervalActions::interval)
            .field("firstDelay", &IntervalActions::firstDelay)
            .field("onTick", &IntervalActions::onTick);
    }

  private:
    float until_ = 0;
};

}  // namespace wl
