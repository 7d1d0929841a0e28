#pragma once
// The end of a run, when the player's vehicle reaches the finish line: the camera stops, the score
// table shows, the crash score is added to the total once and saved, and the run is marked finished.
// The vehicle's controller calls it; only the first call in a scene has an effect.
#include <functional>

namespace wl {

class Scene;

struct FinishFlow {
    // Asks the advertising layer for an interstitial; runs between the log line and the score
    // addition. Empty until that layer is wired in.
    std::function<void(Scene&)> onInterstitialRequest;

    // True when this call ended the run; false when it had already ended or there is no game manager.
    bool run(Scene& scene) const;
};

// One finish with the given advertising hook.
bool runFinish(Scene& scene, std::function<void(Scene&)> onInterstitialRequest = {});

}  // namespace wl
