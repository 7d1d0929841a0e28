#pragma once
// A ground sensor of a vehicle (usually on a wheel): true while its object touches the ground.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class ChassisConnect : public Component {
    WL_COMPONENT(ChassisConnect)
  public:
    ChassisConnect() { wantHooks(0); }
    bool _onGround = false;

    void onContactBegin(const Contact& c) override;
    void onContactEnd(const Contact& c) override;

    static void describe(Describer<ChassisConnect>& d);
};

}  // namespace wl
