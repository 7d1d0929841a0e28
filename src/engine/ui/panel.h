#pragma once
// A panel of the interface that buttons can show and hide by name ("Show", "Hide", "Toggle",
// "SetVisible"), as a dialog or a menu page. Hiding deactivates the panel's object and all below it.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class Panel : public Component {
    WL_COMPONENT(Panel)
  public:
    Panel() {
        wantHooks(0);
        wantEvents(0);
    }
    int createOrder() const override { return -1; }
    void Show() { object().setActive(true); }
    void Hide() { object().setActive(false); }
    void Toggle() { object().setActive(!object().activeSelf()); }
    void SetVisible(bool on) { object().setActive(on); }
    bool visible() const { return object().activeInHierarchy(); }
    static void describe(Describer<Panel>& d) {
        d.method("Show", &Panel::Show)
            .method("Hide", &Panel::Hide)
            .method("Toggle", &Panel::Toggle)
            .method("SetVisible", &Panel::SetVisible);
    }
};

}  // namespace wl
