// The rewarded video button in a menu: 5000 through the ad manager's dialog, 500 through the ad
// network, paid once per reward, and gone once a run is under way.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "menus/push_vehicle.h"
#include "run/game_controller.h"
#include "run/i_game_manager.h"
#include "services/ad_empty.h"
#include "services/rewarded_btn.h"
#include "run/pref_keys.h"
#include "services/services_rig.h"

namespace wl {
namespace {

using test::ServicesRig;

// The prices fit the scores used below: 1000 buys none of them, 6000 buys the first two. Hint
// starts inactive so that a test can see it being shown.
constexpr const char* kMenu = R"({ "objects": [
  { "template": "@templates/services/ad_manager" },
  { "template": "@templates/services/scene_analytics" },
  { "name": "GameManager", "components": [ { "type": "IGameManager", "isMainMenu": true }, { "type": "GameController" } ] },
  { "name": "Badge", "components": [ { "type": "PushVehicle", "price": [3000, 6000, 9000] } ] },
  { "name": "Hint", "active": false },
  { "name": "Rewarded", "components": [ { "type": "RewardedBtn", "_txt_rewarded": "#Hint" },
    { "type": "Button", "onClick": [ { "target": "#Rewarded:RewardedBtn", "method": "ShowRewarded_video" } ] } ] }
] })";

class Rewarded : public ::testing::Test {
  protected:
    void SetUp() override {
        // The score has to be saved before the scene starts, because the controller takes its
        // total from there.
        rig.prefs().set(keys::totalScore, 1000);
        rig.scenes[1] = kMenu;
        rig.start(1);
        rig.frame();
        rig.host->rewardAnswer.reset();  // each reply is sent by the test
        button = rig.scene().find<RewardedBtn>();
        gc = rig.scene().find<GameController>();
        badge = rig.scene().find<PushVehicle>();
        ASSERT_EQ(gc->totalScore, 1000);
        ASSERT_EQ(badge->_avaliable, 0);
    }
    void press() { rig.scene().findPath("Rewarded")->get<Button>()->click(); }
    // The rig's find() looks in the persistent scene first, then in the current one, so the dialog
    // is reached whichever of them holds the ad manager.
    void yes() { rig.find("ADManager/CustomCanvas/Panel/RewardDialog/Button_Yes")->get<Button>()->click(); }
    // Delivers the host's answer by object and method name, as text, then runs a frame so its
    // effects can be checked.
    void reply(const char* r) {
        rig.ts.manager->sendMessage("ADManager", "ReceiveRewardFromAndroid", r);
        rig.frame();
    }
    // Read from the preferences rather than the controller, so it also works when the menu scene
    // is gone.
    int32_t saved() { return rig.prefs().get(keys::totalScore); }

    ServicesRig rig;
    RewardedBtn* button = nullptr;
    GameController* gc = nullptr;
    PushVehicle* badge = nullptr;
};

// The score stays at 1000 through the failed video and goes to 6000 on the first Reward; the
// second adds nothing.
TEST_F(Rewarded, AWatchedVideoPaysFiveThousandOnceAndTheBadgeCountsAtOnce) {
    press();
    SceneObject* dialog = rig.find("ADManager/CustomCanvas/Panel/RewardDialog");
    ASSERT_TRUE(dialog->activeSelf());
    EXPECT_EQ(dialog->findChild("Text_Dialog")->get<TextLabel>()->text, "观看视频获得奖励");
    press();  // a second press replaces the same action
    yes();
    reply("fail: skipped");
    EXPECT_EQ(gc->totalScore, 1000);
    press();
    yes();
    reply("Reward");
    reply("Reward");  // repeated: nothing more
    EXPECT_EQ(gc->totalScore, 6000);
    EXPECT_EQ(saved(), 6000);
    EXPECT_EQ(badge->_avaliable, 2) << "3000 and 6000 are affordable now";
    // Three presses but two confirmations: the host is asked on Yes, not when the dialog opens.
    EXPECT_EQ(rig.host->count("ADShowReward"), 2);
}

TEST_F(Rewarded, AVideoFinishedOnTheAdNetworkPaysFiveHundredAndReportsIt) {
    AdNetwork& net = *rig.platform->adNetwork;
    ASSERT_EQ(net.rewardedVideoListener(), button);
    ASSERT_TRUE(net.show(adtype::kRewardedVideo));
    // Counted after show() and before the frame, because the reward reaches the button only when
    // the frame hands it over.
    const size_t linesBefore = rig.platform->analytics->lines().size();
    rig.frame();
    EXPECT_EQ(gc->totalScore, 1500);
    EXPECT_EQ(saved(), 1500);
    const auto& lines = rig.platform->analytics->lines();
    ASSERT_EQ(lines.size(), linesBefore + 1);
    EXPECT_NE(lines.back().find(R"("category":"Ads","action":"Rewarded video","label":"Показана реклама за вознаграждение","value":0)"),
              std::string::npos) << lines.back();
    EXPECT_TRUE(rig.find("Hint")->activeSelf()) << "a closed video shows the hint";
}

TEST_F(Rewarded, AClosedVideoOnlyShowsTheHint) {
    button->onRewardedVideoClosed(false);
    EXPECT_TRUE(rig.find("Hint")->activeSelf());
    button->ShowTxtRewarded(false);
    EXPECT_FALSE(rig.find("Hint")->activeSelf());
    EXPECT_EQ(gc->totalScore, 1000);
}

TEST_F(Rewarded, TheButtonGoesForGoodOnceARunStarts) {
    // With no run under way the button must stay, so its going can be put down to play alone.
    rig.frames(5);
    EXPECT_TRUE(button->object().activeSelf());
    rig.scene().find<IGameManager>()->play = true;
    rig.frame();
    EXPECT_FALSE(button->object().activeSelf());
    rig.scene().find<IGameManager>()->play = false;
    rig.frames(5);
    EXPECT_FALSE(button->object().activeSelf());
}

// The reply comes when the menu's button and controller no longer exist, so the 5000 must go into
// the preferences without them: 1000 saved becomes 6000.
TEST_F(Rewarded, ARewardThatArrivesAfterTheMenuIsGoneIsStillPaidIntoTheSave) {
    press();
    yes();
    rig.scenes[2] = R"({ "objects": [] })";
    rig.ts.manager->load(2);
    rig.frame();
    EXPECT_EQ(rig.platform->adNetwork->rewardedVideoListener(), nullptr) << "the button left with its scene";
    reply("Reward");
    EXPECT_EQ(saved(), 6000);
}

}  // namespace
}  // namespace wl
