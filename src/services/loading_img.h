#pragma once
// A button's companion: shows the ad manager's loading panel for 2 seconds of real time.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class LoadingImg : public Component {
    WL_COMPONENT(LoadingImg)
  public:
    LoadingImg() {
        wantHooks(0);
        wantEvents(0);
    }
    void ShowLoadingImage();
    static void describe(Describer<LoadingImg>& d) { d.method("ShowLoadingImage", &LoadingImg::ShowLoadingImage); }
};

}  // namespace wl
