#pragma once
// A small animation controller: while switched on it plays a pulse of the object's scale
// (speed in pulses per second, amount as a fraction of the scale). Switching it off stops it.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class Animator : public Component {
    WL_COMPONENT(Animator)
  public:
    float speed = 1.5f;
    float amount = 0.08f;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    static void describe(Describer<Animator>& d) {
        d.field("speed", &Animator::speed).field("amount", &Animator::amount);
    }

  private:
    bool haveBase_ = false;
    Vec3 base_;
    double phase_ = 0;
};

}  // namespace wl
