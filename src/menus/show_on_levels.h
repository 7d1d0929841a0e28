#pragma once
// Keeps its object only in the levels listed: the level scene's parts that some levels offer (the
// stickman builder, a level's control hints) stand in the scene once and hide elsewhere. The level is
// the saved one the level manager builds, read when the scene is created.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class ShowOnLevels : public Component {
    WL_COMPONENT(ShowOnLevels)
  public:
    ShowOnLevels() {
        wantHooks(0);
        wantEvents(0);
    }
    std::vector<int32_t> levels;
    int32_t fallbackLevel = 0;  // the level built when none is saved

    bool offered(int32_t level) const;
    void onCreate() override;

    static void describe(Describer<ShowOnLevels>& d) {
        d.field("levels", &ShowOnLevels::levels).field("fallbackLevel", &ShowOnLevels::fallbackLevel);
    }
};

}  // namespace wl
