#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.h"
#include "run/camera_follow.h"
#include "run/finish_flow.h"
#include "run/run_fixture.h"
#include "run/score_total.h"
#include "run/pref_keys.h"

namespace wl::test {
namespace {

TEST(SpaceStringTest, GroupsOfThreeFromTheRight) {
    struct Case {
        const char *in, *out;
    };
    const Case cases[] = {
        {"", ""},
        {"0", "0"},
        {"999", "999"},
        {"1000", "1 000"},
        {"12345", "12 345"},
        {"123456", "123 456"},
        {"1234567", "1 234 567"},
        {"2147483647", "2 147 483 647"},
        {"-100", "-100"},
        {"-1000", "-1 000"},
    };
    for (const Case& c : cases) EXPECT_EQ(ScoreTotal::SpaceString(c.in), c.out) << c.in;
}

// A level scene at the moment of the finish: game manager and controller, the camera with its follow
// on the vehicle, and the two score displays of the score table.
class FinishTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ts.services.prefs->set(keys::totalScore, 1000);
        rig = std::make_unique<GameManagerRig>(*ts.scene);
        car = ts.scene->createObject("Car");
        SceneObject* cam = ts.scene->createDetached("Main Camera");
        cam->setLocalPosition({0, 0, -10});
        cam->add<Camera>();
        follow = cam->add<CameraFollow>();
        follow->target = car;
        ts.scene->attach(cam);
        totalDisplay = addDisplay("TotalDisplay", false);
        currentDisplay = addDisplay("CurrentDisplay", true);
        flow.onInterstitialRequest = [this](Scene&) {
            ++adRequests;
            // The request comes after the log line and before the score is added.
            totalAtAdRequest = rig->gc->totalScore;
            loggedBeforeAd = ts.services.log.contains("游戏结束");
        };
        ts.frame();
    }
    TextLabel* addDisplay(const char* name, bool current) {
        SceneObject* o = ts.scene->createDetached(name);
        auto* label = o->add<TextLabel>();
        o->add<ScoreTotal>()->isCurrentScore = current;
        ts.scene->attach(o);
        return label;
    }
    // Gives the run a crash score of `score` as the game manager computes it.
    void crash(int score) {
        rig->gm->scoreUdary = score;
        ts.frames(2);
        ASSERT_EQ(rig->gm->curentScore, score);
    }

    TestScene ts;
    std::unique_ptr<GameManagerRig> rig;
    SceneObject* car = nullptr;
    CameraFollow* follow = nullptr;
    TextLabel *totalDisplay = nullptr, *currentDisplay = nullptr;
    FinishFlow flow;
    int adRequests = 0, totalAtAdRequest = -1;
    bool loggedBeforeAd = false;
};

TEST_F(FinishTest, AddsTheCrashScoreOnceAndSavesIt) {
    crash(115);
    ASSERT_FALSE(rig->scoreTable->activeSelf());

    EXPECT_TRUE(flow.run(*ts.scene));
    EXPECT_TRUE(rig->gm->finish);
    EXPECT_EQ(rig->gc->totalScore, 1115);
    EXPECT_EQ(ts.services.prefs->get(keys::totalScore), 1115);
    EXPECT_TRUE(rig->scoreTable->activeSelf());
    EXPECT_FALSE(follow->enabled());
    EXPECT_EQ(adRequests, 1);
    EXPECT_EQ(totalAtAdRequest, 1000);
    EXPECT_TRUE(loggedBeforeAd);

    ts.frame();
    EXPECT_EQ(totalDisplay->text, "1 115");
    EXPECT_EQ(currentDisplay->text, "115");
    EXPECT_EQ(rig->total->text, "1115");

    // A second finish line: nothing more happens.
    rig->gm->scoreUdary = 500;
    EXPECT_FALSE(flow.run(*ts.scene));
    EXPECT_FALSE(runFinish(*ts.scene));
    ts.frames(2);
    EXPECT_EQ(adRequests, 1);
    EXPECT_EQ(rig->gc->totalScore, 1115);
    EXPECT_EQ(ts.services.prefs->get(keys::totalScore), 1115);
    EXPECT_EQ(currentDisplay->text, "115");
}

TEST_F(FinishTest, ACrashScoreOfZeroStillRunsTheWholeFinish) {
    EXPECT_TRUE(flow.run(*ts.scene));
    EXPECT_TRUE(rig->gm->finish);
    EXPECT_TRUE(rig->scoreTable->activeSelf());
    EXPECT_FALSE(follow->enabled());
    EXPECT_EQ(adRequests, 1);
    EXPECT_EQ(rig->gc->totalScore, 1000);
    EXPECT_EQ(ts.services.prefs->find(keys::totalScore).value_or(-1), 1000);
}

// The total is what is stored when the run ends, not what the controller read at its start: another
// game on the same store (or a reward) may have changed it since.
TEST_F(FinishTest, AddsToTheTotalAsStoredAtTheFinish) {
    crash(108);
    ts.services.prefs->add(keys::totalScore, 143);  // a finish elsewhere while this run went on
    EXPECT_TRUE(flow.run(*ts.scene));
    EXPECT_EQ(ts.services.prefs->get(keys::totalScore), 1251);
    EXPECT_EQ(rig->gc->totalScore, 1251) << "the controller follows the stored total";
}

TEST_F(FinishTest, TheCameraStaysWhereItIsAfterTheFinish) {
    car->setPosition({5, 0, 0});
    ts.frames(10);
    flow.run(*ts.scene);
    const Vec3 at = follow->object().position();
    for (int i = 0; i < 30; ++i) {
        car->setPosition({5.0f + float(i), 0, 0});
        ts.frame();
    }
    EXPECT_EQ(follow->object().position(), at);
}

TEST_F(FinishTest, HitsAfterTheFinishDoNotCount) {
    crash(40);
    flow.run(*ts.scene);
    rig->gm->scoreUdary = 90;
    rig->gm->scoreBodyParts = 5;
    ts.frames(3);
    EXPECT_EQ(rig->gm->curentScore, 40);
    EXPECT_EQ(rig->gc->totalScore, 1040);
}

TEST(FinishWithoutControllerTest, StillEndsTheRunOnce) {
    TestScene ts;
    SceneObject* o = ts.scene->createObject("GameManager");
    auto* gm = o->add<IGameManager>();
    ts.frame();
    int ads = 0;
    auto hook = [&](Scene&) { ++ads; };
    EXPECT_TRUE(runFinish(*ts.scene, hook));
    EXPECT_TRUE(gm->finish);
    EXPECT_FALSE(runFinish(*ts.scene, hook));
    EXPECT_EQ(ads, 1);
    EXPECT_TRUE(ts.services.log.contains("no game controller"));
}

TEST(FinishWithoutGameManagerTest, DoesNothing) {
    TestScene ts;
    auto* gc = ts.scene->createObject("Controller")->add<GameController>();
    ts.frame();
    EXPECT_FALSE(runFinish(*ts.scene));
    EXPECT_EQ(gc->totalScore, 0);
    EXPECT_FALSE(ts.services.prefs->has(keys::totalScore));
}

}  // namespace
}  // namespace wl::test
