#pragma once
// The menu button that pays for watching a video: through the ad manager's reward dialog (5000 when
// the host answers "Reward") and through the ad network's own rewarded videos (500 for each one
// finished). It hides for good once a run is under way.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "platform/ad_network.h"

namespace wl {

class AnalyticsClient;
class IGameManager;
struct Services;

class RewardedBtn : public Component, public RewardedVideoListener {
    WL_COMPONENT(RewardedBtn)
  public:
    RewardedBtn() {
        wantHooks(kFrame);
        wantEvents(0);
    }
    Ref<AnalyticsClient> analytics;
    Ref<SceneObject> _txt_rewarded;
    Ref<IGameManager> _gController;

    static constexpr int32_t kDialogReward = 5000;
    static constexpr int32_t kNetworkReward = 500;
    static constexpr const char* kDialogText = "观看视频获得奖励";

    void onStart() override;
    void onFrame() override;
    void onRemove() override;

    void ShowTxtRewarded(bool _on);
    void ShowRewarded_video();

    void onRewardedVideoFinished(double amount, std::string name) override;
    void onRewardedVideoClosed(bool finished) override;

    // Adds to the total of the loaded scene's game controller and saves it (the saved total alone
    // when the scene has no controller), then lets the affordable-vehicle badge count again.
    static void pay(Services& s, int32_t amount);

    static void describe(Describer<RewardedBtn>& d);

  private:
    std::function<void()> dialogReward_;
};

}  // namespace wl
