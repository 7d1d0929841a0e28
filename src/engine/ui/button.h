#pragma once
// A button of the interface: its click actions (a list that can be cleared and added to) and whether
// it can be clicked.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class Button : public Component {
    WL_COMPONENT(Button)
public:
    Button() { wantHooks(0); }
    bool interactable = true;
    ActionList onClick;
    int createOrder() const override { return -1; }
    // Runs the click actions when the button can be clicked.
    void click() {
        if (interactable && isActiveAndEnabled()) onClick.invoke();
    }
    static void describe(Describer<Button>& d) {
        d.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
        d.method("click", &Button::click);
    }
};

}  // namespace wl
