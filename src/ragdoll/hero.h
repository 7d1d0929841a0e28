#pragma once
// An object group that never collides with itself: before its first frame every pair of colliders on
// the object and below it ignore each other, as a figure's do.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class Hero : public Component {
    WL_COMPONENT(Hero)
  public:
    Hero() {
        wantHooks(0);
        wantEvents(0);
    }
    void onStart() override;
};

}  // namespace wl
