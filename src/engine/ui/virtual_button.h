#pragma once
// An on-screen button that stands for an input button by name ("Jump", "Brake", "Boom", "Turn",
// "Create"): it is held while any touch (or the mouse) is on it, and the game reads it through the
// input state like a key. feedVirtualButtons does the feeding, between the input's beginFeed and
// endFeed.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class Scene;
class Input;

class VirtualButton : public Component {
    WL_COMPONENT(VirtualButton)
  public:
    VirtualButton() {
        wantHooks(0);
        wantEvents(0);
    }
    std::string buttonName = "Jump";
    bool interactable = true;
    int createOrder() const override { return -1; }
    // Held this frame (after the feed), for its look.
    bool held() const;
    static void describe(Describer<VirtualButton>& d) {
        d.field("buttonName", &VirtualButton::buttonName).field("interactable", &VirtualButton::interactable);
    }
};

// Tells the scene's canvases the screen size they lay out for (pointer hits use it).
void setUiScreenSize(Scene& scene, int width, int height);
// Sets down, in `input`, the name of every virtual button that a current touch is on (the topmost
// control under the touch decides). Call after the touches are set and before endFeed.
void feedVirtualButtons(Scene& scene, Input& input, int width, int height);

}  // namespace wl
