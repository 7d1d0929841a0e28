#pragma once
// A press: a heavy block on a slider joint whose motor the block's height switches. The motor runs
// from the frame the block rises above 5 (local height) until it falls below -5, and is off from
// then until it is above 5 again; the level brings it back up (its gravity, the joint). The blow is
// the physics' and the parts' own contacts score it. A block drawn with the "Head" sprite weighs
// three times as much. A press switched off (a level stops it once the vehicle has gone by) lets
// its motor go: the block goes back up and rests there instead of pressing on its lower stop.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace wl {

class SliderJoint;

class Press : public Component {
    WL_COMPONENT(Press)
  public:
    Press() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    Ref<SliderJoint> _slide;
    bool _up = false;  // above the upper height since it was last below the lower one

    static constexpr float kUpper = 5, kLower = -5;
    static constexpr float kHeadMassFactor = 3;

    void onStart() override;
    void onFrame() override;
    void onDisable() override;

    static void describe(Describer<Press>& d);
};

}  // namespace wl
