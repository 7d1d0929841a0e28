#pragma once
// Something the Escape key closes while it is shown: a dialog, a panel, an advertisement's
// placeholder. The highest priority among the layers shown goes first.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class EscapeLayer : public Component {
    WL_COMPONENT(EscapeLayer)
  public:
    EscapeLayer() {
        wantHooks(0);
        wantEvents(0);
    }
    int32_t priority = 0;
    ActionList onEscape;  // empty: the layer's object is hidden

    void close();

    static void describe(Describer<EscapeLayer>& d) {
        d.field("priority", &EscapeLayer::priority).field("onEscape", &EscapeLayer::onEscape);
        d.method("Close", &EscapeLayer::close);
    }
};

}  // namespace wl
