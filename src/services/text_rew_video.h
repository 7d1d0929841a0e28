#pragma once
// Hides its own object on request (bound to a control or an animation event in the scenes).
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace wl {

class TextRewVideo : public Component {
    WL_COMPONENT(TextRewVideo)
  public:
    TextRewVideo() {
        wantHooks(0);
        wantEvents(0);
    }
    void HideGO() { object().setActive(false); }
    static void describe(Describer<TextRewVideo>& d) { d.method("HideGO", &TextRewVideo::HideGO); }
};

}  // namespace wl
