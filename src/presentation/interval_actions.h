#pragma once
// Runs its actions every `interval` seconds of game time while its object is active: the rhythm of a
// looping animation (the tutorial hand's tap) without an animation system; `repeats` times, or for
// as long as it is shown.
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
    int repeats = 0;  // runs each time the object is shown; 0: no end
    ActionList onTick;

    void onEnable() override {
        until_ = firstDelay;
        done_ = 0;
    }
    void onFrame() override;

    static void describe(Describer<IntervalActions>& d) {
        d.field("interval", &IntervalActions::interval)
            .field("firstDelay", &IntervalActions::firstDelay)
            .field("repeats", &IntervalActions::repeats)
            .field("onTick", &IntervalActions::onTick);
    }

  private:
    float until_ = 0;
    int done_ = 0;
};

}  // namespace wl
