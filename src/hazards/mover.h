#pragma once
// Slides its object along a fixed direction: each frame by speed x the curve's value at the frame's
// length x the frame's length. The curve is read at the frame's length, not the time gone by, so its
// value stays nearly the same while the frame rate is steady.
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace wl {

class Mover : public Component {
    WL_COMPONENT(Mover)
  public:
    Mover() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    float speed = 0;
    Curve _curve;
    Vec3 direction;  // normalised when used; zero does not move

    void onFrame() override;

    static void describe(Describer<Mover>& d);
};

}  // namespace wl
