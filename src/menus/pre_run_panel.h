#pragma once
// The panel before the run: it marks the chosen vehicle's button and names the pose the rider is
// in, as the player changes them.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

namespace wl {

class TransportManager;

class PreRunPanel : public Component {
    WL_COMPONENT(PreRunPanel)
  public:
    PreRunPanel() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    std::vector<Ref<Image>> vehicleButtons;  // by vehicle index
    Color chosenColor{1, 1, 1, 1};
    Color otherColor{0.62f, 0.58f, 0.54f, 1};
    Ref<TextLabel> _poseName;
    // The pose's words are looked up as this prefix followed by the pose object's name.
    std::string poseKeyPrefix = "pose.";

    void onStart() override;
    void onFrame() override;

    static void describe(Describer<PreRunPanel>& d);

  private:
    Ref<TransportManager> transport_;
    std::string shownPose_;
};

}  // namespace wl
