// Whole runs through the services on the real data: the start scene's consent question against a
// location service on 127.0.0.1, a finished level asking for its interstitial, and a rewarded
// video in the menu paying once. The headless host records every request; the run report lists
// them.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "game/run_report.h"
#include "play/play_support.h"
#include "platform/ad_host.h"
#include "run/game_controller.h"
#include "run/pref_keys.h"
#include "services/ad_empty.h"
#include "support/loopback_server.h"
#include "vehicles/car_controller.h"

namespace wl::play {
namespace {

// Each test gets its own game, not yet started, so preferences can be set before start() builds a
// scene.
class ServicesRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // Replaces the platform's own answer, so the tests do not depend on the network of the
        // machine they run on.
        app().platform().reachable = [] { return true; };
        // The platform keeps ownership; `host` is a borrowed view of the same object, used to
        // count requests. A failed cast ends SetUp fatally, and the test body is skipped.
        host = dynamic_cast<RecordingAdHost*>(app().platform().adHost.get());
        ASSERT_NE(host, nullptr) << "headless runs record";
    }
    GameApp& app() { return *game.app; }
    // Frames until the scene with this build index is up (a vignette may stand between), at most `n`.
    bool until(int index, int n = 240) {
        // The index is looked at before each frame, so no frame runs if the scene is already up,
        // and again after the loop, so arriving on the last frame counts.
        for (int i = 0; i < n && app().scenes().activeIndex() != index; ++i) game.frame();
        return app().scenes().activeIndex() == index;
    }
    // A tap on an interface object kept across loads (the ad manager's dialogs).
    bool tapKept(const std::string& path) {
        Scene& kept = app().scenes().persistent();
        SceneObject* o = kept.findPath(path);
        if (!o) return false;
        // The kept scene may hold several canvases; the first that can place the object on the
        // screen gives the box to tap.
        for (Canvas* c : kept.findAll<Canvas>()) {
            UiBox box;
            if (!c->screenRect(*o, PlayApp::kWidth, PlayApp::kHeight, box)) continue;
            // The middle of the box, with y turned over because touches count it from the opposite
            // edge: on a screen 720 high, a box from 100 to 140 is touched at 600.
            Vec2 at{(box.x0 + box.x1) * 0.5f, float(PlayApp::kHeight) - (box.y0 + box.y1) * 0.5f};
            // Down and up come in two frames with the same finger number and place, which makes
            // them one tap.
            game.frame({}, {Touch{9, at, Touch::Phase::Began}});
            game.frame({}, {Touch{9, at, Touch::Phase::Ended}});
            return true;
        }
        return false;
    }
    // False both for a path that is not there and for an object hidden by itself or by a parent.
    bool shown(const char* path) {
        SceneObject* o = game.scene().findPath(path);
        return o && o->activeInHierarchy();
    }

    PlayApp game;
    RecordingAdHost* host = nullptr;
};

TEST_F(ServicesRun, TheStartSceneAsksForConsentInAListedCountryAndGoesOnToTheMenu) {
    test::LoopbackServer server;
    server.route("/json", {200, R"({"ip":"203.0.113.7","city":"Lyon","country":"FR","org":"AS0 Example"})"});
    // Set before start, as the start scene is what asks for the country.
    game.prefs().set(keys::locationAddress, server.url("/json"));
    ASSERT_TRUE(game.start(0));
    // The order matters: a frame for the scene to send its question, a wait until the web is idle,
    // then frames in which the answer can open the panel.
    game.frame();
    app().platform().web.waitIdle();
    game.frames(2);
    // The open question holds the start scene back from going on to the menu.
    ASSERT_EQ(app().scenes().activeIndex(), 0);
    ASSERT_TRUE(shown("Consent/PanelQ"));

    ASSERT_TRUE(game.tap("Consent/PanelQ/Yes"));
    EXPECT_FALSE(shown("Consent/PanelQ"));
    ASSERT_TRUE(shown("Consent/PanelY"));
    ASSERT_TRUE(game.tap("Consent/PanelY/Continue"));
    ASSERT_TRUE(until(1));
    // Comparing with an optional tells a stored 1 from a key that was not written.
    EXPECT_EQ(game.prefs().find(keys::consentValue), std::optional<int32_t>(1));
    // One request in all: reaching the menu does not ask again.
    EXPECT_EQ(server.requests("/json"), 1);
    // The ad manager and the ad network came along from the start scene.
    EXPECT_NE(AdEmpty::Instance(app().services()), nullptr);
    EXPECT_EQ(app().scenes().persistent().findAll<AdEmpty>().size(), 1u);
    const auto& lines = app().platform().analytics->lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"hit\":\"session\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"title\":\"Main Menu\""), std::string::npos);
}

TEST_F(ServicesRun, AFinishedLevelAsksForItsInterstitialOnceAndTheReportListsIt) {
    ASSERT_TRUE(game.start(0));
    ASSERT_TRUE(until(1)) << "no location service: straight to the menu";
    ASSERT_TRUE(game.tap("Menu/Levels/Level0"));
    ASSERT_TRUE(until(2));
    game.frames(10, {"Jump"});
    auto* car = game.scene().find<carController>();
    ASSERT_NE(car, nullptr);
    // Neither the menu nor the drive has asked so far, so the request counted below comes from the
    // finish.
    EXPECT_EQ(host->count("ADShowChaPing"), 0);
    // Finished twice on purpose: the second call must not ask again.
    car->Finish();
    car->Finish();
    game.frame();
    EXPECT_EQ(host->count("ADShowChaPing"), 1);
    EXPECT_NE(runReportJson(app()).find(R"("finish":true)"), std::string::npos);
    // The closing bracket is part of the match, so a second request in the list would fail it.
    EXPECT_NE(runReportJson(app()).find(R"("adRequests":["ADShowChaPing"])"), std::string::npos)
        << runReportJson(app());
}

// The reward is 5000, so 1000 becomes 6000; paid twice it would be 11000. The stored total and the
// menu's own copy must agree.
TEST_F(ServicesRun, ARewardedVideoInTheMenuAddsToTheTotalExactlyOnce) {
    game.prefs().set(keys::totalScore, 1000);
    ASSERT_TRUE(game.start(0));
    ASSERT_TRUE(until(1));
    game.frame();
    ASSERT_TRUE(game.tap("Offers/Rewarded"));
    ASSERT_TRUE(app().scenes().persistent().findPath("ADManager/CustomCanvas/Panel/RewardDialog")->activeSelf());
    ASSERT_TRUE(tapKept("ADManager/CustomCanvas/Panel/RewardDialog/Button_Yes"));
    game.frames(30);
    EXPECT_EQ(game.prefs().get(keys::totalScore), 6000);
    EXPECT_EQ(game.scene().find<GameController>()->totalScore, 6000);
    EXPECT_EQ(app().services().time.timeScale, 1);
    EXPECT_NE(runReportJson(app()).find(R"("adRequests":["ADShowReward:Reward"])"), std::string::npos)
        << runReportJson(app());
}

TEST(ServicesExecutable, ScriptedTapsWatchARewardedVideoAndTheReportListsTheRequests) {
    // Yes at 1 s pays 5000. The dialog is opened again at 1.5 s and turned down at 1.7 s, which
    // pays nothing but still brings the second request, ADShowChaPing.
    RunResult r = runHeadless("--scene 1 --seconds 2 --tap Offers/Rewarded@0.5 "
                              "--tap ADManager/CustomCanvas/Panel/RewardDialog/Button_Yes@1 "
                              "--tap Offers/Rewarded@1.5 --tap ADManager/CustomCanvas/Panel/RewardDialog/Button_No@1.7",
                              "tap-reward");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.number("totalScore"), 5000);
    EXPECT_NE(r.out.find(R"("adRequests":["ADShowReward:Reward","ADShowChaPing"])"), std::string::npos) << r.out;

    RunResult off = runHeadless("--scene 1 --seconds 2 --ads off --tap Offers/Rewarded@0.5 "
                                "--tap ADManager/CustomCanvas/Panel/RewardDialog/Button_Yes@1",
                                "tap-reward-off");
    ASSERT_EQ(off.code, 0) << off.out;
    EXPECT_EQ(off.number("totalScore"), 0);
    EXPECT_EQ(off.out.find("adRequests"), std::string::npos) << "a silent host keeps nothing";

    // A tap without its "@" time is refused with exit code 2.
    EXPECT_EQ(runHeadless("--tap Offers/Rewarded", "tap-bad").code, 2);
}

TEST_F(ServicesRun, WithAdsOffARewardIsTurnedDownAtOnceAndNothingWaits) {
    // Builds a second game with its own options, since the fixture's game is made with ads
    // recorded; that one is not started here.
    GameOptions o;
    o.memoryPrefs = true;
    o.headless = true;
    o.ads = "off";
    GameApp off(o);
    off.services().prefs->set(keys::totalScore, 1000);
    ASSERT_EQ(off.start(1), "");
    FrameInput in{.dt = kDt, .screenWidth = PlayApp::kWidth, .screenHeight = PlayApp::kHeight};
    off.frame(in);
    AdEmpty* ads = AdEmpty::Instance(off.services());
    ASSERT_NE(ads, nullptr);
    bool paid = false;
    ads->ShowRewardPanel("", [&] { paid = true; });
    // Set to 0 by hand after the panel call, so the 1 expected below can only have been set during
    // the next frame.
    off.services().time.timeScale = 0;
    off.frame(in);
    EXPECT_FALSE(paid);
    // The action is still held though it did not run: being turned down neither pays nor clears
    // it.
    EXPECT_FALSE(ads->onReward == nullptr) << "a failure leaves the action waiting";
    EXPECT_EQ(off.services().time.timeScale, 1) << "the answer came before the next frame";
}

}  // namespace
}  // namespace wl::play
