#pragma once
// A light running along a row of arrows: one arrow at a time takes the lit colour, the rest the
// unlit one, stepping every 0.25 s of game time from the first to the last and round again, for as
// long as the object is active.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace wl {

class ArrowAnim : public Component {
    WL_COMPONENT(ArrowAnim)
  public:
    ArrowAnim() {
        wantHooks(0);
        wantEvents(0);
    }
    std::vector<Ref<SceneObject>> arrows;
    Color _color1{1, 1, 1, 0.35f};  // unlit
    Color _color2{1, 1, 1, 1};      // lit

    static constexpr float kStep = 0.25f;

    // With no arrows there is nothing to light, and the routine ends at once.
    Routine Anim();

    void onStart() override;
    void onEnable() override;

    static void describe(Describer<ArrowAnim>& d);

  private:
    void light(size_t lit);
};

}  // namespace wl
