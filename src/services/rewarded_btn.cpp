/*
 * Adds rewards to the stored total score from two sources: the ad manager's reward dialog, which
 * is given an action made at start, and the network's rewarded video, which reports to this
 * component as its listener. Both end in pay, each with its own amount. The button hides itself
 * while a game is in play.
 */
#include "services/rewarded_btn.h"

#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "menus/push_vehicle.h"
#include "platform/platform.h"
#include "run/game_controller.h"
#include "run/i_game_manager.h"
#include "run/pref_keys.h"
#include "services/ad_empty.h"
#include "services/analytics.h"

namespace wl {

void RewardedBtn::describe(Describer<RewardedBtn>& d) {
    d.field("_txt_rewarded", &RewardedBtn::_txt_rewarded);
    d.method("ShowTxtRewarded", &RewardedBtn::ShowTxtRewarded).method("ShowRewarded_video", &RewardedBtn::ShowRewarded_video);
}

void RewardedBtn::pay(Services& s, int32_t amount) {
    Scene* scene = s.scenes ? s.scenes->active() : nullptr;
    GameController* gc = scene ? scene->find<GameController>() : nullptr;
    // Added to the total as stored now; a video watched where no controller holds the total is
    // still paid into the save.
    const int32_t total = s.prefs->add(keys::totalScore, amount);
    // The controller holds its own copy of the total and takes over the stored sum: 100 stored and
    // an amount of 50 give 150 in both places.
    if (gc) gc->totalScore = total;
    // Refreshed last, when the save and the controller already hold the new total.
    if (PushVehicle* badge = scene ? scene->find<PushVehicle>() : nullptr) badge->RefreshPurchase();
}

void RewardedBtn::onStart() {
    analytics = scene().find<AnalyticsClient>();
    _gController = scene().find<IGameManager>();
    if (Platform* p = services().platform; p && p->adNetwork) p->adNetwork->setRewardedVideoListener(this);
    // One action for every press; it finds what it pays into when the reply comes.
    Services* s = &services();
    // Captures the services and not this component, so the action can still pay when the reply
    // comes after the button is gone.
    dialogReward_ = [s] { pay(*s, kDialogReward); };
}

void RewardedBtn::onFrame() {
    if (IGameManager* gm = _gController.get(); gm && gm->play) object().setActive(false);
}

void RewardedBtn::onRemove() {
    Platform* p = services().platform;
    // Another component may have registered in the meantime, so the listener is cleared only while
    // it is still this one.
    if (p && p->adNetwork && p->adNetwork->rewardedVideoListener() == this) p->adNetwork->setRewardedVideoListener(nullptr);
}

void RewardedBtn::ShowTxtRewarded(bool _on) {
    if (SceneObject* t = _txt_rewarded.get()) t->setActive(_on);
}

void RewardedBtn::ShowRewarded_video() {
    if (AdEmpty* ads = AdEmpty::Instance(services())) ads->ShowRewardPanel(kDialogText, dialogReward_);
}

// The reported amount and name are not used; the payment is kNetworkReward. It comes before the
// event, so a missing analytics client costs the event but not the reward.
void RewardedBtn::onRewardedVideoFinished(double, std::string) {
    pay(services(), kNetworkReward);
    if (AnalyticsClient* a = analytics.get())
        a->LogEvent("Ads", "Rewarded video", "Показана реклама за вознаграждение", 0);
    else
        log().error("RewardedBtn on \"" + object().name() + "\": the scene has no analytics client; the event is not sent");
}

void RewardedBtn::onRewardedVideoClosed(bool) { ShowTxtRewarded(true); }

}  // namespace wl
