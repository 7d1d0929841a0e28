// The hit flash: its steps, colours, bone overlay and length, and the hits and fractures it books.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/sprite.h"
#include "ragdoll_fixture.h"

namespace wl::test {
namespace {

using RedAlertTest = RagdollTest;

struct Step {
    Color part;
    float boneAlpha;
    bool boneShown;
};

// Every state the flash shows, one per step, sampled in frames much shorter than a step.
std::vector<Step> record(TestScene& ts, Body& b, float velocity, double* seconds) {
    std::vector<Step> steps;
    const double t0 = ts.services.time.time;
    auto sample = [&] {
        Step s{b._sprite->color, b._bone->get<Sprite>()->color.a, b._bone->activeSelf()};
        if (steps.empty() || steps.back().part.r != s.part.r) steps.push_back(s);
    };
    b.startRoutine(b.RedAlert(velocity));
    sample();
    // Frames just over a fifth of a step: every step takes exactly five of them.
    while (b.attack && ts.services.time.time - t0 < 5) {
        ts.frame(0.0101f);
        sample();
    }
    *seconds = ts.services.time.time - t0;
    return steps;
}

TEST_F(RedAlertTest, FractureFlashRunsTwentyEightStepsWithItsRedsAndTheBoneFadingInAndOut) {
    managers();
    figure("\"noStatic\": true, \"_fallen\": true");  // not live: no slow motion to stretch the frames
    const Color before = torso->_sprite->color;
    double seconds = 0;
    auto steps = record(ts, *torso, 10000, &seconds);
    ASSERT_EQ(steps.size(), 29u);  // 28 waits, then the part's own colour
    for (int k = 0; k < 14; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(steps[k].part.r, 0.3f + 0.025f * float(k), 1e-5);
        EXPECT_NEAR(steps[k].boneAlpha, k == 0 ? 0.0f : 0.075f * float(k - 1), 1e-5);
        EXPECT_TRUE(steps[k].boneShown);
    }
    EXPECT_NEAR(steps[14].part.r, 0.6f, 1e-6);
    EXPECT_NEAR(steps[14].boneAlpha, 0.975f, 1e-5);
    for (int j = 1; j < 14; ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(steps[14 + j].part.r, 0.6f - 0.025f * float(j), 1e-5);
        EXPECT_NEAR(steps[14 + j].boneAlpha, 1.0f - 0.075f * float(j - 1), 1e-5);
    }
    for (int k = 0; k < 28; ++k) {
        EXPECT_EQ(steps[k].part.g, before.g);
        EXPECT_EQ(steps[k].part.b, before.b);
        EXPECT_EQ(steps[k].part.a, 1.0f);
    }
    EXPECT_EQ(steps[28].part, before);
    EXPECT_FALSE(steps[28].boneShown);
    EXPECT_EQ(torso->_bone->get<Sprite>()->color, (Color{0, 0, 0, 0}));
    EXPECT_NEAR(seconds, 28 * 5 * 0.0101, 1e-4);
}

TEST_F(RedAlertTest, FlashWithoutFractureLeavesTheBoneHidden) {
    managers();
    figure();
    double seconds = 0;
    auto steps = record(ts, *torso, 100, &seconds);
    ASSERT_EQ(steps.size(), 29u);
    for (auto& s : steps) EXPECT_FALSE(s.boneShown);
    EXPECT_EQ(gm->scorePerelomy, 0);
    EXPECT_FALSE(gm->slowMo);
}

TEST_F(RedAlertTest, OnlyOneFlashRunsAtATime) {
    managers(2, 1);
    figure();
    torso->startRoutine(torso->RedAlert(10000));
    torso->startRoutine(torso->RedAlert(10000));
    EXPECT_EQ(gm->scoreUdary, 3);
    EXPECT_EQ(gm->scorePerelomy, 12);
    runGame(1.5f);
    ASSERT_FALSE(torso->attack);
    torso->startRoutine(torso->RedAlert(10000));
    EXPECT_EQ(gm->scoreUdary, 6);
}

struct ScoreCase {
    int level, transport;
    float velocity;
    int hits, fractures;
    bool fracture;
};

class FlashScoreTest : public RagdollTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(FlashScoreTest, HitsAndFracturesFollowLevelVehicleAndSquaredSpeed) {
    const ScoreCase& c = GetParam();
    managers(c.level, c.transport);
    figure();
    ASSERT_EQ(torso->curLevel, c.level);
    torso->startRoutine(torso->RedAlert(c.velocity));
    EXPECT_EQ(gm->scoreUdary, c.hits);
    EXPECT_EQ(gm->scorePerelomy, c.fractures);
    EXPECT_EQ(torso->_bone->activeSelf(), c.fracture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlashScoreTest,
    ::testing::Values(ScoreCase{2, 1, 10000, 3, 12, true},   // 1.75 x 2 and 2 x (4 + 1 + 1)
                      ScoreCase{7, 0, 5000, 8, 201, true},   // level 7 counts 200, not 49
                      ScoreCase{7, 3, 5000, 9, 204, true},   // (0.15 x 58 + 1) and 203 + 1
                      ScoreCase{3, 2, 5000, 2, 12, true},    // 0.15 x 13 + 1 = 2.95; 9 + 2 + 1
                      ScoreCase{0, 0, 100, 0, 0, false},     // exactly 100 is no fracture
                      ScoreCase{0, 0, 100.01f, 0, 0, true},  // a fracture worth nothing yet
                      ScoreCase{2, 1, 2857, 0, 3, true},     // below 5000 / 1.75: no hit
                      ScoreCase{2, 1, 2858, 1, 3, true}));

TEST_F(RedAlertTest, FirstFractureOfALiveFigureStartsSlowMotionOnce) {
    managers();
    Enemy* e = figure();
    ASSERT_TRUE(e->live);
    arm->startRoutine(arm->RedAlert(50));
    EXPECT_FALSE(gm->slowMo);
    EXPECT_TRUE(e->live);
    arm->startRoutine(arm->RedAlert(0));  // during the flash: nothing
    torso->startRoutine(torso->RedAlert(101));
    EXPECT_TRUE(gm->slowMo);
    EXPECT_FALSE(e->live);
    ts.run(3);
    ASSERT_FALSE(gm->slowMo);
    arm->startRoutine(arm->RedAlert(10000));
    EXPECT_FALSE(gm->slowMo);
}

}  // namespace
}  // namespace wl::test
