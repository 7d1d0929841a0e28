#pragma once
// Counts the launches and switches blood on from the second launch: the very first run is
// blood-free whatever the player picks, the second turns it on once, later ones leave it alone.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class PreLoader : public Component {
    WL_COMPONENT(PreLoader)
  public:
    int32_t zapusk = 0;

    void onStart() override;

    static void describe(Describer<PreLoader>& d);
};

}  // namespace wl
