#pragma once
// A piece of furniture held in place by a fixed joint until something other than furniture hits it
// with a relative speed above the square root of 5; then it comes loose for good.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class Furniture : public Component {
    WL_COMPONENT(Furniture)
  public:
    Furniture() {
        wantHooks(0);
        wantEvents(kContactBegin);
    }
    bool disconnect = false;  // loose (set in a template: never reacts)

    static constexpr float kLooseSqrSpeed = 5;

    void onContactBegin(const Contact& c) override;

    static void describe(Describer<Furniture>& d);
};

}  // namespace wl
