#pragma once
// Opens a fixed address (set in the scene) with the system's address handler.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class LinkButton : public Component {
    WL_COMPONENT(LinkButton)
  public:
    LinkButton() {
        wantHooks(0);
        wantEvents(0);
    }
    std::string URL;
    void OnClick();
    static void describe(Describer<LinkButton>& d) {
        d.field("URL", &LinkButton::URL);
        d.method("OnClick", &LinkButton::OnClick);
    }
};

}  // namespace wl
