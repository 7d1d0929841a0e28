#pragma once
// What a tank shell's burst does, set on the burst's template: the moment it appears, every figure
// with a part within `radius` goes limp, explosive crates within it go off (their own blasts follow),
// fixed joints of bodies within it that are not the vehicle's tear, and the push field below this
// object pulses for `pulseSeconds` if any body was in range. Smaller than a crate's blast: a shell is
// a hole punched in one place, a crate takes out the whole yard.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace wl {

class PushField;

class ShellBurst : public Component {
    WL_COMPONENT(ShellBurst)
  public:
    ShellBurst() {
        wantHooks(0);
        wantEvents(0);
    }
    float radius = 5;
    float pulseSeconds = 0.1f;

    void onStart() override;

    static void describe(Describer<ShellBurst>& d);

  private:
    Routine pulse(PushField* field);
};

}  // namespace wl
