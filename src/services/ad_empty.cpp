/*
 * Gives scene buttons and game code one object to ask for adverts, and runs the two dialogs that
 * offer them. Plain requests go straight to AdvertisingSystem; the native and interstitial members
 * first look at the platform read in onCreate. A reward has two halves: an action is kept in
 * onReward while the advert is requested, and ReceiveRewardFromAndroid later runs it and restarts
 * time. One copy claims instance_ and is kept across scene loads; a copy that finds another
 * already claimed removes itself.
 */
#include "services/ad_empty.h"

#include <array>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "services/advertising_system.h"

namespace wl {

void AdEmpty::describe(Describer<AdEmpty>& d) {
    d.field("Loading2", &AdEmpty::Loading2);
    // The registered name and the bound method differ in places: the _Static names go to bind
    // members, as the static functions take a Services argument, and the overloaded
    // ShowRewardPanel goes to ShowRewardPanelText.
    d.method("ADShowKaiPing", &AdEmpty::ADShowKaiPing)
        .method("ADShowBanner", &AdEmpty::ADShowBanner)
        .method("ADShowNative_IntervalTime", &AdEmpty::ADShowNative_IntervalTime)
        .method("ADShowNative_IntervalNumber", &AdEmpty::ADShowNative_IntervalNumber)
        .method("ADShowQuit", &AdEmpty::ADShowQuit)
        .method("ADShowMoreExciting", &AdEmpty::ADShowMoreExciting)
        .method("ADShowMobileType", &AdEmpty::ADShowMobileType)
        .method("YinSiZhengCe", &AdEmpty::YinSiZhengCe)
        .method("ADShowReward", &AdEmpty::ADShowReward)
        .method("ADShowNative", &AdEmpty::ADShowNative)
        .method("ADShowChaPing", &AdEmpty::ADShowChaPing)
        .method("ADShowKaiPing_Static", &AdEmpty::bindKaiPingStatic)
        .method("ADShowBanner_Static", &AdEmpty::bindBannerStatic)
        .method("ADShowNative_Static", &AdEmpty::bindNativeStatic)
        .method("ADShowNative_IntervalTime_Static", &AdEmpty::bindIntervalTimeStatic)
        .method("ADShowNative_IntervalNumber_Static", &AdEmpty::bindIntervalNumberStatic)
        .method("ADShowChaPing_Static", &AdEmpty::bindChaPingStatic)
        .method("ADShowQuit_Static", &AdEmpty::bindQuitStatic)
        .method("ADShowMoreExciting_Static", &AdEmpty::bindMoreExcitingStatic)
        .method("ADShowMobileType_Static", &AdEmpty::bindMobileTypeStatic)
        .method("YinSiZhengCe_Static", &AdEmpty::bindYinSiZhengCeStatic)
        .method("Btn_DisableShowBanner", &AdEmpty::Btn_DisableShowBanner)
        .method("Btn_EnableShowBanner", &AdEmpty::Btn_EnableShowBanner)
        .method("Btn_CloseNativeAd", &AdEmpty::Btn_CloseNativeAd)
        .method("ShowLoopDialog", &AdEmpty::ShowLoopDialog)
        .method("ShowRewardPanel", &AdEmpty::ShowRewardPanelText)
        .method("Btn_NoLoop", &AdEmpty::Btn_NoLoop)
        .method("Btn_YesLoop", &AdEmpty::Btn_YesLoop)
        .method("Btn_No", &AdEmpty::Btn_No)
        .method("Btn_Yes", &AdEmpty::Btn_Yes)
        .method("ReceiveRewardFromAndroid", &AdEmpty::ReceiveRewardFromAndroid);
}

// Looks in the persistent scene first, then in the active one, and accepts only a copy whose
// instance_ is set, so one still at the start of onCreate does not find itself. Null when there is
// no scene manager or no copy has claimed the role.
AdEmpty* AdEmpty::Instance(Services& s) {
    auto pick = [](Scene* scene) -> AdEmpty* {
        if (!scene) return nullptr;
        for (AdEmpty* a : scene->findAll<AdEmpty>())
            if (a->instance_) return a;
        return nullptr;
    };
    if (!s.scenes) return nullptr;
    if (AdEmpty* a = pick(&s.scenes->persistent())) return a;
    return pick(s.scenes->active());
}

void AdEmpty::onCreate() {
    log().write("awake()...");
    AdEmpty* other = Instance(services());
    if (other && other != this) {
        log().write("销毁自身");
        // instance_ stays false on this path, so should onStart still run on this copy, it returns
        // at once.
        scene().remove(&object());
        return;
    }
    log().write("赋值自身instance");
    instance_ = true;
    if (services().scenes) services().scenes->keepAcrossLoads(&object());
    // Exact names only; anything else, or a host that cannot say, leaves the default.
    if (std::optional<std::string> name = AdvertisingSystem::platformName(services())) {
        if (*name == "MI") platform = platformName::MI;
        else if (*name == "VIVO") platform = platformName::VIVO;
        else if (*name == "OPPO") platform = platformName::OPPO;
    }
}

void AdEmpty::onStart() {
    if (!instance_) return;
    // The game's own chatter stops here for the whole run; errors and warnings still reach stderr.
    log().setEnabled(false);
}

void AdEmpty::ADShowKaiPing() { AdvertisingSystem::ADShowKaiPing(services()); }
void AdEmpty::ADShowBanner() { AdvertisingSystem::ADShowBanner(services()); }
void AdEmpty::ADShowNative_IntervalTime() { AdvertisingSystem::ADShowNative_IntervalTime(services()); }
void AdEmpty::ADShowNative_IntervalNumber() { AdvertisingSystem::ADShowNative_IntervalNumber(services()); }
void AdEmpty::ADShowQuit() { AdvertisingSystem::ADShowQuit(services()); }
void AdEmpty::ADShowMoreExciting() { AdvertisingSystem::ADShowMoreExciting(services()); }
void AdEmpty::ADShowMobileType() { AdvertisingSystem::ADShowMobileType(services()); }
void AdEmpty::YinSiZhengCe() { AdvertisingSystem::YinSiZhengCe(services()); }
void AdEmpty::ADShowReward(std::string award) { AdvertisingSystem::ADShowReward(services(), award); }

// `apply` overrides the platform test: on MI the request always goes out, elsewhere only with
// true.
void AdEmpty::ADShowNative(bool apply) {
    if (platform == platformName::MI || apply) AdvertisingSystem::ADShowNative(services());
    else log().write("非小米平台，原生已禁用");
}

void AdEmpty::ADShowChaPing() {
    if (platform == platformName::OPPO) {
        // Sent directly, because the member ADShowNative with false would drop the request on
        // OPPO.
        AdvertisingSystem::ADShowNative(services());
        log().write("OPPO平台插屏自动转化为原生");
    } else {
        AdvertisingSystem::ADShowChaPing(services());
    }
}

// The static forms have no instance to read a platform from, so they skip the platform rules:
// ADShowNative_Static sends on any platform, and ADShowChaPing_Static is not turned into a native
// request on OPPO.
void AdEmpty::ADShowKaiPing_Static(Services& s) { AdvertisingSystem::ADShowKaiPing(s); }
void AdEmpty::ADShowBanner_Static(Services& s) { AdvertisingSystem::ADShowBanner(s); }
void AdEmpty::ADShowNative_Static(Services& s) { AdvertisingSystem::ADShowNative(s); }
void AdEmpty::ADShowNative_IntervalTime_Static(Services& s) { AdvertisingSystem::ADShowNative_IntervalTime(s); }
void AdEmpty::ADShowNative_IntervalNumber_Static(Services& s) { AdvertisingSystem::ADShowNative_IntervalNumber(s); }
void AdEmpty::ADShowChaPing_Static(Services& s) { AdvertisingSystem::ADShowChaPing(s); }
void AdEmpty::ADShowQuit_Static(Services& s) { AdvertisingSystem::ADShowQuit(s); }
void AdEmpty::ADShowMoreExciting_Static(Services& s) { AdvertisingSystem::ADShowMoreExciting(s); }
void AdEmpty::ADShowMobileType_Static(Services& s) { AdvertisingSystem::ADShowMobileType(s); }
void AdEmpty::YinSiZhengCe_Static(Services& s) { AdvertisingSystem::YinSiZhengCe(s); }

void AdEmpty::Btn_DisableShowBanner() { AdvertisingSystem::request(services(), "DisableShowBanner", "DisableShowBanner"); }
void AdEmpty::Btn_EnableShowBanner() { AdvertisingSystem::request(services(), "EnableShowBanner", "EnableShowBanner"); }
void AdEmpty::Btn_CloseNativeAd() { AdvertisingSystem::request(services(), "CloseNativeAd", "DestroyNativeAd"); }

// Found and wired once. A dialog missing, or missing one of its buttons, is an error in the scene:
// it is said (errors reach stderr even with the log off), nothing is wired, and the dialog
// operation stops there.
SceneObject* AdEmpty::dialog(Ref<SceneObject>& cache, const char* path, void (AdEmpty::*no)(),
                             void (AdEmpty::*yes)()) {
    // The cache is filled only after both buttons are wired, so a hit means a complete dialog and
    // the handlers are not added again. A failed search leaves it empty: the next call searches,
    // and logs, once more.
    if (SceneObject* d = cache.get()) return d;
    const std::string where = "AdEmpty on \"" + object().name() + "\": ";
    SceneObject* d = object().findChild(path);
    if (!d) {
        log().error(where + "no dialog \"" + path + "\" below it");
        return nullptr;
    }
    SceneObject* noObj = d->findChild("Button_No");
    SceneObject* yesObj = d->findChild("Button_Yes");
    Button* noBtn = noObj ? noObj->get<Button>() : nullptr;
    Button* yesBtn = yesObj ? yesObj->get<Button>() : nullptr;
    // Both buttons are checked before either is wired, so a failure leaves no handler behind for a
    // later retry to double.
    if (!noBtn || !yesBtn) {
        log().error(where + "the dialog \"" + path + "\" needs buttons \"Button_No\" and \"Button_Yes\"");
        return nullptr;
    }
    // The handlers capture a Ref instead of the bare pointer, so each click checks that the
    // component still exists before calling it.
    Ref<AdEmpty> self = this;
    noBtn->onClick.add([self, no] {
        if (AdEmpty* a = self.get()) (a->*no)();
    });
    yesBtn->onClick.add([self, yes] {
        if (AdEmpty* a = self.get()) (a->*yes)();
    });
    cache = d;
    return d;
}

SceneObject* AdEmpty::loopDialog() {
    return dialog(loopDialog_, kLoopDialogPath, &AdEmpty::Btn_NoLoop, &AdEmpty::Btn_YesLoop);
}

SceneObject* AdEmpty::rewardDialog() {
    return dialog(rewardDialog_, kRewardDialogPath, &AdEmpty::Btn_No, &AdEmpty::Btn_Yes);
}

bool AdEmpty::setDialogText(SceneObject& d, const std::string& text) {
    SceneObject* t = d.findChild("Text_Dialog");
    TextLabel* label = t ? t->get<TextLabel>() : nullptr;
    if (!label) {
        log().error("AdEmpty on \"" + object().name() + "\": the reward dialog needs a text \"Text_Dialog\"");
        // Both ShowRewardPanel forms stop on false, before the dialog becomes visible.
        return false;
    }
    label->setText(text);
    return true;
}

void AdEmpty::ShowLoopDialog() {
    if (!services().scenes || services().scenes->activeIndex() == 0) return;
    // True sends the native request whatever the platform, and it goes out even if the dialog then
    // turns out to be missing.
    ADShowNative(true);
    if (SceneObject* d = loopDialog()) d->setActive(true);
}

// An empty text skips the dialog and asks for the advert at once. Otherwise the advert waits for
// Btn_Yes, and the action is stored only when the dialog is up, so a missing dialog or label
// leaves the earlier onReward in place.
void AdEmpty::ShowRewardPanel(std::string dialogText, std::function<void()> action) {
    if (dialogText.empty()) {
        // Stored before the request, so it is already there should the answer arrive within the
        // call.
        onReward = std::move(action);
        ADShowReward("Reward");
        return;
    }
    SceneObject* d = rewardDialog();
    if (!d || !setDialogText(*d, dialogText)) return;
    d->setActive(true);
    onReward = std::move(action);
}

// Gives the 1-based place of the first listed phrase found anywhere in the text, 0 for none: a
// text containing the third phrase gives 3.
int AdEmpty::rewardTextKind(std::string_view text) {
    static constexpr std::array<std::string_view, 8> kTexts = {
        "观看广告增加金币", "观看广告增加生命值", "观看广告增加钻石", "观看广告解锁皮肤",
        "观看广告免费复活", "观看广告解锁格子", "观看广告解锁角色", "观看广告解锁地图"};
    for (size_t i = 0; i < kTexts.size(); ++i)
        if (text.find(kTexts[i]) != std::string_view::npos) return int(i) + 1;
    return 0;
}

// Unlike the form with an action, this one requests the advert in the same call that shows the
// dialog. If the dialog or its text label is missing it returns before the request.
void AdEmpty::ShowRewardPanel(std::string dialogText) {
    Ref<AdEmpty> self = this;
    // The label is read when the reward arrives, not now. Using rewardDialog_ directly avoids a
    // new search and its error line.
    onReward = [self] {
        // The reward is picked by the dialog's text; no kind grants anything in this game.
        SceneObject* d = self ? self->rewardDialog_.get() : nullptr;
        SceneObject* t = d ? d->findChild("Text_Dialog") : nullptr;
        if (TextLabel* label = t ? t->get<TextLabel>() : nullptr) (void)rewardTextKind(label->text);
    };
    SceneObject* d = rewardDialog();
    if (!d || !setDialogText(*d, dialogText)) return;
    d->setActive(true);
    ADShowReward("Reward");
}

void AdEmpty::Btn_NoLoop() {
    if (SceneObject* d = loopDialog()) d->setActive(false);
    // Declining still asks for an interstitial, which goes out as a native advert on OPPO.
    ADShowChaPing();
}

void AdEmpty::Btn_YesLoop() {
    // Time stands still during the advert; ReceiveRewardFromAndroid sets it back to 1 on any
    // answer, a failure included.
    time().timeScale = 0;
    if (SceneObject* d = loopDialog()) d->setActive(false);
    // Replaces whatever an earlier dialog left, so accepting here cannot run an old reward.
    onReward = [] {};
    ADShowReward("Reward");
}

void AdEmpty::Btn_No() {
    if (SceneObject* d = rewardDialog()) d->setActive(false);
    ADShowChaPing();
}

// Leaves onReward alone: the action stored by ShowRewardPanel is the one the answer will run.
void AdEmpty::Btn_Yes() {
    time().timeScale = 0;
    if (SceneObject* d = rewardDialog()) d->setActive(false);
    ADShowReward("Reward");
}

void AdEmpty::ReceiveRewardFromAndroid(std::string rewardIndex) {
    if (rewardIndex.find("fail") == std::string::npos && rewardIndex == "Reward") {
        // The action is taken from the claimed instance, whichever copy received the message.
        AdEmpty* inst = Instance(services());
        if (inst && inst->onReward) {
            // Cleared before it runs: an action that opens another dialog keeps that one's reward.
            std::function<void()> action = std::move(inst->onReward);
            // A moved-from std::function has an unspecified value, so it is emptied explicitly; a
            // repeated answer then finds nothing to run.
            inst->onReward = nullptr;
            action();
        }
    }
    // Reached for every answer and after the action, so a time scale set by the action is
    // overwritten.
    time().timeScale = 1;
}

Routine AdEmpty::loading(Ref<SceneObject> panel) {
    if (!panel) co_return;
    panel->setActive(true);
    co_await waitReal(kLoadingSeconds);
    // Fetched again because the panel may have been removed during the wait.
    if (SceneObject* p = panel.get()) p->setActive(false);
}

void AdEmpty::Input(SceneObject* LoadingPanle) { startRoutine(loading(LoadingPanle)); }

// For callers that have only a scene. It goes through the member, so the OPPO switch applies, and
// does nothing when no copy has claimed the role.
void AdEmpty::finishInterstitial(Scene& scene) {
    if (AdEmpty* a = Instance(scene.services())) a->ADShowChaPing();
}

}  // namespace wl
