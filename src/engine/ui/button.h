#pragma once
// A button of the interface: its click actions (a list that can be cleared and added to) and whether
// it can be clicked. A canvas clicks it when a touch that went down on it lifts over it; while held
// it is drawn darker, and dimmed while not interactable (tints multiplied into its image).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace wl {

class Button : public Component {
    WL_COMPONENT(Button)
  public:
    Button() {
        wantHooks(0);
        wantEvents(0);
    }
    bool interactable = true;
    ActionList onClick;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.6f};
    int createOrder() const override { return -1; }
    // Runs the click actions when the button can be clicked.
    void click() {
        if (interactable && isActiveAndEnabled()) onClick.invoke();
    }
    bool pressed() const { return pressed_ > 0; }
    void setPressed(bool down) { pressed_ += down ? 1 : (pressed_ > 0 ? -1 : 0); }
    Color tint() const {
        if (!interactable) return disabledTint;
        return pressed() ? pressedTint : Color{1, 1, 1, 1};
    }
    static void describe(Describer<Button>& d) {
        d.field("interactable", &Button::interactable)
            .field("onClick", &Button::onClick)
            .field("pressedTint", &Button::pressedTint)
            .field("disabledTint", &Button::disabledTint);
        d.method("click", &Button::click);
    }

  private:
    int pressed_ = 0;  // touches holding it down
};

}  // namespace wl
