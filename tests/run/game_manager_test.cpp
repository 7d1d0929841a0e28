/*
 * Steps a game manager and its controller through frames of a test scene and checks the crash
 * score, label texts, buttons and saved settings that come out. The tests write raw counters into
 * the manager, run a frame, then read the sums from its fields and the texts from the labels the
 * rig wired up. Frame counts matter, because some values reach their reader one frame after they
 * were computed. Tests of saved settings fill the prefs before they build the rig, so the values
 * are there when its components look for them.
 */
#include <gtest/gtest.h>

#include "run/game_controller.h"
#include "run/i_game_manager.h"
#include "run/run_fixture.h"
#include "run/pref_keys.h"

namespace wl::test {
namespace {

class GameManagerTest : public ::testing::Test {
  protected:
    TestScene ts;
};

TEST_F(GameManagerTest, CrashScoreSumsTheCountersWithAirTimeOneFrameLate) {
    GameManagerRig rig(*ts.scene);
    ts.frame();
    IGameManager& gm = *rig.gm;
    gm.scoreUdary += 10;  // two hits
    gm.scoreUdary += 5;
    gm.scorePerelomy += 7;  // one fracture
    // Each part is worth 4 points, so 3 parts give 12. The other two counters already hold points
    // and enter the sum unchanged.
    gm.scoreBodyParts = 3;
    // Air time earns 30 points a second: 2.7 s gives 81.
    gm.flyTime = 2.7f;

    ts.frame();
    // Air time is converted after the sum, so it is missing from this frame's crash score.
    EXPECT_EQ(gm.scorePart, 12);
    EXPECT_EQ(gm.scoreInFly, 81);
    EXPECT_EQ(gm.curentScore, 10 + 5 + 7 + 12);

    ts.frame();
    // The 34 points of the frame before plus the 81 for air time, which has now reached the sum.
    EXPECT_EQ(gm.curentScore, 115);
    EXPECT_EQ(rig.current->text, "115");
    EXPECT_EQ(rig.udary->text, "15");
    EXPECT_EQ(rig.perelomy->text, "7");
    EXPECT_EQ(rig.parts->text, "12 (3 个零件)");
    EXPECT_EQ(rig.fly->text, "81 (2 秒.)");
    // The controller mirrors it for the score displays.
    ts.frame();
    EXPECT_EQ(rig.gc->currentScore, 115);
}

TEST_F(GameManagerTest, AirTimeTexts) {
    struct Case {
        float flyTime;
        int points;
        const char* text;
    };
    // Points and seconds are both cut, not rounded: 0.99 s is 29.7 points, shown as 29, and 0
    // whole seconds.
    const Case cases[] = {
        {0.0f, 0, "0 (0 秒.)"},   {0.99f, 29, "29 (0 秒.)"},    {1.0f, 30, "30 (1 秒.)"},
        {2.7f, 81, "81 (2 秒.)"}, {10.5f, 315, "315 (10 秒.)"},
    };
    GameManagerRig rig(*ts.scene);
    // One rig serves every case because the air points are worked out afresh from flyTime each
    // frame, not added up.
    for (const Case& c : cases) {
        rig.gm->flyTime = c.flyTime;
        ts.frame();
        EXPECT_EQ(rig.gm->scoreInFly, c.points) << c.flyTime;
        EXPECT_EQ(rig.fly->text, c.text) << c.flyTime;
    }
}

TEST_F(GameManagerTest, AfterTheFinishTheScoreFreezesButTheTotalFollowsTheController) {
    GameManagerRig rig(*ts.scene);
    rig.gm->scoreUdary = 20;
    ts.frames(2);
    rig.gm->finish = true;
    // Without the freeze these counters would give 50 + 2 * 4 + 3 * 30 = 148 instead of 20.
    rig.gm->scoreUdary = 50;
    rig.gm->scoreBodyParts = 2;
    rig.gm->flyTime = 3;
    // The total must stay live after the finish, since that is when the crash score is added to
    // it.
    rig.gc->totalScore = 777;
    ts.frames(3);
    EXPECT_EQ(rig.gm->curentScore, 20);
    EXPECT_EQ(rig.gm->scoreInFly, 0);
    EXPECT_EQ(rig.current->text, "20");
    EXPECT_EQ(rig.udary->text, "20");
    EXPECT_EQ(rig.parts->text, "0 (0 个零件)");
    EXPECT_EQ(rig.gm->totalScore, 777);
    EXPECT_EQ(rig.total->text, "777");
}

TEST_F(GameManagerTest, ButtonsFollowThePhasesOfTheRun) {
    GameManagerRig rig(*ts.scene);
    // Created: fire hidden, pre-run panel shown; started: turn and score table hidden.
    EXPECT_FALSE(rig.btnFire->activeSelf());
    EXPECT_TRUE(rig.btnPanel->activeSelf());
    ts.frame();
    EXPECT_FALSE(rig.btnTurn->activeSelf());
    EXPECT_FALSE(rig.scoreTable->activeSelf());
    EXPECT_TRUE(rig.btnPanel->activeSelf());

    rig.gm->play = true;
    ts.frame();
    EXPECT_TRUE(rig.btnTurn->activeSelf());
    EXPECT_FALSE(rig.btnPanel->activeSelf());
    // Every frame, not once: something reopening the panel is overruled.
    rig.btnPanel->setActive(true);
    ts.frame();
    EXPECT_FALSE(rig.btnPanel->activeSelf());
}

TEST_F(GameManagerTest, MissingLabelsAndButtonsAreSkipped) {
    // Both components are added while the object is detached, so they join the scene together. No
    // label or button reference is set, and play is on, so the code that switches the buttons
    // meets the empty references too.
    SceneObject* o = ts.scene->createDetached("Bare");
    o->add<GameController>();
    IGameManager* gm = o->add<IGameManager>();
    ts.scene->attach(o);
    gm->scoreUdary = 3;
    gm->play = true;
    ts.frames(2);
    EXPECT_EQ(gm->curentScore, 3);
}

TEST_F(GameManagerTest, SavedSettingsAreReadBeforeTheFirstFrame) {
    ts.services.prefs->set(keys::totalScore, 4200);
    ts.services.prefs->set(keys::sliderSlowMo, 1.5f);
    GameManagerRig rig(*ts.scene);
    ts.frame();
    EXPECT_EQ(rig.gc->totalScore, 4200);
    EXPECT_EQ(rig.total->text, "4200");
    EXPECT_FLOAT_EQ(rig.gm->_slowMo, 1.5f);
    // Not overwritten when present.
    EXPECT_FLOAT_EQ(ts.services.prefs->get(keys::sliderSlowMo), 1.5f);
}

TEST_F(GameManagerTest, MissingSlowMoStrengthIsStoredAsTheDefault) {
    GameManagerRig rig(*ts.scene);
    ts.frame();
    EXPECT_FLOAT_EQ(rig.gm->_slowMo, 1.7f);
    ASSERT_TRUE(ts.services.prefs->has(keys::sliderSlowMo));
    EXPECT_FLOAT_EQ(ts.services.prefs->get(keys::sliderSlowMo), 1.7f);
}

TEST_F(GameManagerTest, SoundKeySetsTheMasterVolume) {
    struct Case {
        bool present;
        int value;
        float before, after;
        int mute;
    };
    const Case cases[] = {
        {false, 0, 0.4f, 1.0f, 0},  // absent: not muted
        {true, 0, 0.4f, 1.0f, 0},
        {true, 1, 0.4f, 0.0f, 1},
        {true, 2, 0.4f, 1.0f, 0},  // other values read as missing: the scene's own value
    };
    for (const Case& c : cases) {
        TestScene t;
        if (c.present) t.services.prefs->set(keys::sound, c.value);
        // 0.4 differs from both possible results, so a volume that was never set fails the case.
        t.services.audio.masterVolume = c.before;
        GameManagerRig rig(*t.scene);
        t.frame();
        EXPECT_EQ(rig.gm->mute, c.mute) << c.value;
        EXPECT_FLOAT_EQ(t.services.audio.masterVolume, c.after) << c.value;
    }
}

TEST_F(GameManagerTest, BloodKeyOnlySwitchesOnZeroOrOne) {
    struct Case {
        bool present;
        int value;
        bool sceneDefault, expected;
    };
    // The values 0 and 1 are paired with the opposite scene default, so a key that is ignored
    // shows up.
    const Case cases[] = {
        {false, 0, true, true}, {false, 0, false, false}, {true, 0, true, false},   {true, 1, false, true},
        {true, 2, true, true},  {true, 2, false, false},  {true, -1, false, false},
    };
    for (const Case& c : cases) {
        TestScene t;
        if (c.present) t.services.prefs->set(keys::blood, c.value);
        // The callback sets the scene's own value before the saved key is applied; otherwise it
        // would overwrite the result under test.
        GameManagerRig rig(*t.scene, [&](IGameManager&, GameController& gc) { gc.onBlood = c.sceneDefault; });
        t.frame();
        EXPECT_EQ(rig.gc->onBlood, c.expected)
            << "present " << c.present << " value " << c.value << " default " << c.sceneDefault;
    }
}

TEST_F(GameManagerTest, ClearSaveDeletesEveryKey) {
    ts.services.prefs->set(keys::totalScore, 10);
    ts.services.prefs->set(keys::language, "RU");
    GameManagerRig rig(*ts.scene);
    ts.frame();
    rig.gm->ClearSave();
    EXPECT_FALSE(ts.services.prefs->has(keys::totalScore));
    EXPECT_FALSE(ts.services.prefs->has(keys::language));
    // The test never set this key: the manager stored its default during the frame, and clearing
    // has to remove that as well.
    EXPECT_FALSE(ts.services.prefs->has(keys::sliderSlowMo));
}

}  // namespace
}  // namespace wl::test
