#pragma once
// Keeps a world object at a fixed spot of the main camera's view once it has been shown for
// `after` seconds of game time, gliding there: the builder's tutorial hand drops its demonstrations
// where it was placed, then stays in sight pointing at the world while the camera follows the run.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"

namespace wl {

class ViewAnchor : public Component {
    WL_COMPONENT(ViewAnchor)
  public:
    ViewAnchor() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    Vec2 viewport{0.75f, 0.65f};  // 0..1 across and up the view
    float after = 0;              // seconds shown before it leaves its own place
    float glide = 6;              // how fast it closes on the spot (per second); 0: at once

    void onStart() override;
    void onEnable() override { shown_ = 0; }
    void onFrame() override;

    // The world point of `viewport` in the camera's current view.
    Vec3 target() const;

    static void describe(Describer<ViewAnchor>& d) {
        d.field("viewport", &ViewAnchor::viewport).field("after", &ViewAnchor::after).field("glide", &ViewAnchor::glide);
    }

  private:
    Ref<Camera> cam_;
    float shown_ = 0;
};

}  // namespace wl
