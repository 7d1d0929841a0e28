#pragma once
// Goes on to another scene before its first frame: the start scene uses it to open the main menu
// once its own start-up work (the launch counter) has run.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class LoadSceneOnStart : public Component {
    WL_COMPONENT(LoadSceneOnStart)
  public:
    LoadSceneOnStart() { wantHooks(0); }
    int32_t buildIndex = 1;

    void onStart() override;

    static void describe(Describer<LoadSceneOnStart>& d);
};

}  // namespace wl
