#pragma once
// What the debug overlays share: hidden until the "Debug" button (F3) is pressed, then "FPS: " with
// the frame rate over half-second windows of real time, and an optional label of key help. Each
// overlay is its own component type; this base is not one.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/ui/fps_counter.h"
#include "engine/ui/text_label.h"

namespace wl {

class DebugOverlay : public Component {
  public:
    DebugOverlay() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    Ref<TextLabel> _fps;       // shows the frame rate
    Ref<SceneObject> _panel;   // shown while the overlay is on
    bool shown = false;

    static constexpr const char* kButton = "Debug";

    void Toggle() { show(!shown); }
    void show(bool on);
    const FpsCounter& counter() const { return counter_; }

    void onStart() override;
    void onFrame() override;

  protected:
    // Overlays with more to show than the panel (a key-help label elsewhere) show it here.
    virtual void shownChanged(bool) {}
    template <class T>
    static void describeOverlay(Describer<T>& d) {
        d.template field<Ref<TextLabel>>("_fps", &T::_fps)
            .template field<Ref<SceneObject>>("_panel", &T::_panel)
            .template field<bool>("shown", &T::shown);
        d.method("Toggle", &T::Toggle);
    }

  private:
    FpsCounter counter_;
    Input::ButtonId button_ = -1;
};

}  // namespace wl
