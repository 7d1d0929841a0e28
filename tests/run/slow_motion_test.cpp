#include <gtest/gtest.h>

#include "run/i_game_manager.h"
#include "run/run_fixture.h"
#include "run/pref_keys.h"

namespace wl::test {
namespace {

// Counts the physics steps that run while it is switched on.
class StepCounter : public Component {
    WL_COMPONENT(StepCounter)
  public:
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
};

class SlowMotionTest : public ::testing::Test {
  protected:
    TestScene ts;
    Time& time() { return ts.services.time; }
    // Frames until the burst flag drops (or a limit); returns the number of frames run.
    int runUntilBurstEnds(IGameManager& gm, int limit = 1000) {
        int n = 0;
        while (gm.slowMo && n < limit) {
            ts.frame();
            ++n;
            if (gm.slowMo && !gm._pause) {
                EXPECT_FLOAT_EQ(time().timeScale, 0.3f);
                EXPECT_FLOAT_EQ(time().fixedDeltaTime, 0.006f);
            }
        }
        return n;
    }
};

TEST_F(SlowMotionTest, BurstRunsAtThreeTenthsForHalfASecondOfGameTime) {
    GameManagerRig rig(*ts.scene);
    auto* counter = ts.scene->createObject("Counter")->add<StepCounter>();
    ts.frames(5);
    ASSERT_FLOAT_EQ(time().timeScale, 1.0f);

    const double t0 = time().time;
    const int steps0 = counter->steps;
    rig.gm->PlaySlowMo();
    EXPECT_TRUE(rig.gm->slowMo);
    const int frames = runUntilBurstEnds(*rig.gm);
    const double burst = time().time - t0;
    EXPECT_GE(burst, 0.5 - 1e-4);
    EXPECT_LT(burst, 0.5 + 0.0051);
    // 0.5 s of game time at 0.3 is about 1.67 s of real time (the first frame still ran at 1).
    EXPECT_GE(frames, 95);
    EXPECT_LE(frames, 102);
    // Steps of 0.006 s of game time: still about one every 0.02 s of real time.
    EXPECT_NEAR(counter->steps - steps0, 0.5 / 0.006, 3);

    ts.frame();
    EXPECT_FLOAT_EQ(time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(time().fixedDeltaTime, 0.02f);
}

TEST_F(SlowMotionTest, SecondCallDuringABurstNeitherStartsNorExtendsOne) {
    GameManagerRig rig(*ts.scene);
    ts.frame();
    const size_t routinesBefore = ts.scene->routineCount();
    const double t0 = time().time;
    rig.gm->PlaySlowMo();
    ts.frames(50);
    rig.gm->PlaySlowMo();
    EXPECT_EQ(ts.scene->routineCount(), routinesBefore + 1);
    runUntilBurstEnds(*rig.gm);
    EXPECT_LT(time().time - t0, 0.5 + 0.0051);
}

TEST_F(SlowMotionTest, PauseStopsTimeAndTheBurstResumesWithItsRemainder) {
    GameManagerRig rig(*ts.scene);
    ts.frame();
    const double t0 = time().time;
    rig.gm->PlaySlowMo();
    ts.frames(20);
    rig.gm->OnPause(true);
    ts.frame();  // this frame's time was taken before the pause was seen
    const double pausedAt = time().time;
    ts.frames(300);
    EXPECT_FLOAT_EQ(time().timeScale, 0.0f);
    EXPECT_FLOAT_EQ(time().fixedDeltaTime, 0.006f);  // left as it was
    EXPECT_DOUBLE_EQ(time().time, pausedAt);
    EXPECT_TRUE(rig.gm->slowMo);

    rig.gm->OnPause(false);
    runUntilBurstEnds(*rig.gm);
    EXPECT_GE(time().time - t0, 0.5 - 1e-4);
    EXPECT_LT(time().time - t0, 0.5 + 0.0051);
    ts.frame();
    EXPECT_FLOAT_EQ(time().timeScale, 1.0f);
}

TEST_F(SlowMotionTest, PauseWithoutABurstStopsTimeUntilCleared) {
    GameManagerRig rig(*ts.scene);
    ts.frame();
    rig.gm->OnPause(true);
    ts.frames(2);
    EXPECT_FLOAT_EQ(time().timeScale, 0.0f);
    rig.gm->OnPause(false);
    ts.frame();
    EXPECT_FLOAT_EQ(time().timeScale, 1.0f);
}

TEST_F(SlowMotionTest, MainMenuNeverSlowsDownAndKeepsItsFlag) {
    GameManagerRig rig(*ts.scene, [](IGameManager& gm, GameController&) { gm.isMainMenu = true; });
    ts.frame();
    rig.gm->PlaySlowMo();
    const size_t routines = ts.scene->routineCount();
    for (int i = 0; i < 120; ++i) {
        ts.frame();
        ASSERT_FLOAT_EQ(time().timeScale, 1.0f) << "frame " << i;
        ASSERT_FLOAT_EQ(time().fixedDeltaTime, 0.02f);
    }
    EXPECT_TRUE(rig.gm->slowMo);
    EXPECT_EQ(ts.scene->routineCount(), routines - 1);  // the burst has ended
    rig.gm->PlaySlowMo();
    EXPECT_EQ(ts.scene->routineCount(), routines - 1);  // and no new one starts
}

TEST_F(SlowMotionTest, StrengthFromTheSaveSetsTheScale) {
    struct Case {
        float strength, scale;
    };
    // A strength of 2 or more would stop (or reverse) time; the burst keeps a small positive scale.
    const Case cases[] = {{1.7f, 0.3f}, {1.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 0.05f}, {3.0f, 0.05f}};
    for (const Case& c : cases) {
        TestScene t;
        t.services.prefs->set(keys::sliderSlowMo, c.strength);
        GameManagerRig rig(*t.scene);
        t.frame();
        rig.gm->PlaySlowMo();
        t.frame();
        EXPECT_NEAR(t.services.time.timeScale, c.scale, 1e-6) << c.strength;
        EXPECT_NEAR(t.services.time.fixedDeltaTime, 0.02f * c.scale, 1e-6) << c.strength;
    }
}

TEST_F(SlowMotionTest, LeavingTheSceneDuringAPauseRestoresNormalTime) {
    GameManagerRig rig(*ts.scene);
    ts.frame();
    rig.gm->PlaySlowMo();
    rig.gm->OnPause(true);
    ts.frame();
    ASSERT_FLOAT_EQ(time().timeScale, 0.0f);
    ts.manager->loadNow(1);
    EXPECT_FLOAT_EQ(time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(time().fixedDeltaTime, 0.02f);
}

}  // namespace
}  // namespace wl::test
