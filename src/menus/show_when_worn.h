#pragma once
// Keeps its object only while the saved skin is `skin`: the mark on the skins dialog's card of the
// look the rider wears. Choosing a skin reloads the level, so the scene's start is the moment to read.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class ShowWhenWorn : public Component {
    WL_COMPONENT(ShowWhenWorn)
  public:
    ShowWhenWorn() {
        wantHooks(0);
        wantEvents(0);
    }
    int32_t skin = 0;

    void onCreate() override;

    static void describe(Describer<ShowWhenWorn>& d) { d.field("skin", &ShowWhenWorn::skin); }
};

}  // namespace wl
