#pragma once
// The ad manager: the game's one point of contact for the host's advertisements. The first one
// created stays for the whole run, across scene loads (later ones remove themselves), learns the
// distribution platform from the host and applies its rules to what it passes on to the bridge.
// It owns the loop dialog and the reward dialog (children of its own object), holds the reward
// action waiting for the host's reply, and runs it once when the host answers "Reward".
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace wl {

class Scene;
class SceneObject;
struct Services;

class AdEmpty : public Component {
    WL_COMPONENT(AdEmpty)
  public:
    enum class platformName { VIVO = 0, MI = 1, OPPO = 2 };

    AdEmpty() {
        wantHooks(0);
        wantEvents(0);
    }

    Ref<SceneObject> Loading2;     // the loading panel of the loading image
    std::function<void()> onReward;  // waits for the host's "Reward"

    // The one ad manager of the game, or null before any exists.
    static AdEmpty* Instance(Services& s);
    platformName CurrentPlatform() const { return platform; }

    void onCreate() override;
    void onStart() override;

    // Requests, passed on to the bridge operation of the same name.
    void ADShowKaiPing();
    void ADShowBanner();
    void ADShowNative_IntervalTime();
    void ADShowNative_IntervalNumber();
    void ADShowQuit();
    void ADShowMoreExciting();
    void ADShowMobileType();
    void YinSiZhengCe();
    void ADShowReward(std::string award);
    // Only on the "MI" platform, or when `apply` says so; otherwise a log line and nothing asked.
    void ADShowNative(bool apply);
    // On "OPPO" a native advertisement instead.
    void ADShowChaPing();

    // The same without platform rules.
    static void ADShowKaiPing_Static(Services& s);
    static void ADShowBanner_Static(Services& s);
    static void ADShowNative_Static(Services& s);
    static void ADShowNative_IntervalTime_Static(Services& s);
    static void ADShowNative_IntervalNumber_Static(Services& s);
    static void ADShowChaPing_Static(Services& s);
    static void ADShowQuit_Static(Services& s);
    static void ADShowMoreExciting_Static(Services& s);
    static void ADShowMobileType_Static(Services& s);
    static void YinSiZhengCe_Static(Services& s);

    // Banner and native controls: the host directly.
    void Btn_DisableShowBanner();
    void Btn_EnableShowBanner();
    void Btn_CloseNativeAd();

    // Dialogs and rewards.
    void ShowLoopDialog();
    void ShowRewardPanel(std::string dialog, std::function<void()> action);
    void ShowRewardPanel(std::string dialog);
    void Btn_NoLoop();
    void Btn_YesLoop();
    void Btn_No();
    void Btn_Yes();
    void ReceiveRewardFromAndroid(std::string rewardIndex);
    // Shows the panel for 2 seconds of real time.
    void Input(SceneObject* LoadingPanle);

    // The standard reward texts, in the order they are tested (by containment): 1 to 8, 0 for none.
    // None of them grants anything in this game.
    static int rewardTextKind(std::string_view dialogText);

    // The interstitial request of a finished run, for the finish flow.
    static void finishInterstitial(Scene& scene);

    // The dialogs below the ad manager, and the message text of the reward dialog.
    static constexpr const char* kLoopDialogPath = "CustomCanvas/Panel/LoopDialog";
    static constexpr const char* kRewardDialogPath = "CustomCanvas/Panel/RewardDialog";
    static constexpr float kLoadingSeconds = 2;

    static void describe(Describer<AdEmpty>& d);

  private:
    SceneObject* dialog(Ref<SceneObject>& cache, const char* path, void (AdEmpty::*no)(), void (AdEmpty::*yes)());
    SceneObject* loopDialog();
    SceneObject* rewardDialog();
    bool setDialogText(SceneObject& dialog, const std::string& text);
    Routine loading(Ref<SceneObject> panel);
    // For bindings in data and host messages: a string opens the reward dialog with the text-keyed
    // action, and the static twins are reached through the manager.
    void ShowRewardPanelText(std::string dialog) { ShowRewardPanel(std::move(dialog)); }
    void bindKaiPingStatic() { ADShowKaiPing_Static(services()); }
    void bindBannerStatic() { ADShowBanner_Static(services()); }
    void bindNativeStatic() { ADShowNative_Static(services()); }
    void bindIntervalTimeStatic() { ADShowNative_IntervalTime_Static(services()); }
    void bindIntervalNumberStatic() { ADShowNative_IntervalNumber_Static(services()); }
    void bindChaPingStatic() { ADShowChaPing_Static(services()); }
    void bindQuitStatic() { ADShowQuit_Static(services()); }
    void bindMoreExcitingStatic() { ADShowMoreExciting_Static(services()); }
    void bindMobileTypeStatic() { ADShowMobileType_Static(services()); }
    void bindYinSiZhengCeStatic() { YinSiZhengCe_Static(services()); }

    platformName platform = platformName::VIVO;
    bool instance_ = false;
    Ref<SceneObject> loopDialog_, rewardDialog_;
};

}  // namespace wl
