/*
 * Checks how component routines wait and end, and how game time drives the fixed physics steps.
 * The components below record what happens to them, and each test builds a scene, starts a routine
 * or changes the time settings, runs frames of a chosen length, and then reads the records. Time
 * passes only through those frame calls, so the results do not depend on the speed of the machine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "support/test_scene.h"

using namespace wl;

namespace {

struct Waiter : Component {
    WL_COMPONENT(Waiter)
    std::vector<double> marks;  // game time at each step
    bool finished = false;
    // Marks the game time after each wait, so a finished run has two marks, near s and 2s.
    Routine scaled(float s) {
        co_await wait(s);
        marks.push_back(time().time);
        co_await wait(s);
        marks.push_back(time().time);
        finished = true;
    }
    Routine real(float s) {
        co_await waitReal(s);
        finished = true;
    }
    // Marks before it waits, so the first mark is made at the start and the finish comes one frame
    // after the last.
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back(double(time().frameCount));
            co_await nextFrame();
        }
        finished = true;
    }
};

struct Counter : Component {
    WL_COMPONENT(Counter)
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
};

}  // namespace

struct ScaleCase {
    float scale;
    float realSeconds;  // real time after which the 2 x 0.5 s wait has passed
};

class RoutineScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RoutineScale, ScaledWaitFollowsTheTimeScale) {
    auto [scale, real] = GetParam();
    test::TestScene ts;
    auto* w = ts.object("w")->add<Waiter>();
    ts.services.time.timeScale = scale;
    w->startRoutine(w->scaled(0.5f));
    // Stops just short, then goes just past. At scale 0.3 the two waits take 3.33 s of real time:
    // 3.17 s is too early, and 0.35 s more is enough.
    ts.run(real * 0.95f, 0.01f);
    EXPECT_FALSE(w->finished);
    ts.run(real * 0.1f + 0.02f, 0.01f);
    EXPECT_TRUE(w->finished);
    ASSERT_EQ(w->marks.size(), 2u);
    EXPECT_NEAR(w->marks[0], 0.5, 0.011);
    // Twice the tolerance of the first mark, because each wait can overrun by a frame of 0.01 s.
    EXPECT_NEAR(w->marks[1], 1.0, 0.021);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineScale, ::testing::Values(ScaleCase{1.0f, 1.0f}, ScaleCase{0.3f, 1.0f / 0.3f}));

TEST(Routine, ScaledWaitStandsStillAtTimeScaleZeroButRealWaitDoesNot) {
    test::TestScene ts;
    auto* a = ts.object("a")->add<Waiter>();
    auto* b = ts.object("b")->add<Waiter>();
    ts.services.time.timeScale = 0;
    a->startRoutine(a->scaled(0.1f));
    b->startRoutine(b->real(0.5f));
    // Far longer than either wait, so only the stopped scale can hold the first one back.
    ts.run(3.0f);
    EXPECT_FALSE(a->finished);
    EXPECT_TRUE(b->finished);
    ts.services.time.timeScale = 1;
    ts.run(0.25f);
    EXPECT_TRUE(a->finished);
}

TEST(Routine, NextFrameResumesOncePerFrameAndRunsAtOnceUntilItsFirstWait) {
    test::TestScene ts;
    auto* w = ts.object("w")->add<Waiter>();
    ts.frame();
    w->startRoutine(w->frames(3));
    ASSERT_EQ(w->marks.size(), 1u) << "the body runs up to its first wait when started";
    // More frames than the routine needs, to show that it adds no marks once finished.
    ts.frames(5);
    ASSERT_EQ(w->marks.size(), 3u);
    EXPECT_EQ(w->marks[1], w->marks[0] + 1);
    EXPECT_EQ(w->marks[2], w->marks[1] + 1);
    EXPECT_TRUE(w->finished);
    EXPECT_EQ(ts.scene->routineCount(), 0u);
}

TEST(Routine, EndsWithItsObject) {
    test::TestScene ts;
    SceneObject* o = ts.object("o");
    auto* w = o->add<Waiter>();
    // Too long to finish by itself in the few frames run here, so only the removal can end it.
    w->startRoutine(w->frames(100));
    ts.frames(2);
    ts.scene->remove(o);
    ts.frames(2);
    EXPECT_EQ(ts.scene->routineCount(), 0u);
}

TEST(Routine, EndsWhenItsObjectIsDeactivated) {
    test::TestScene ts;
    SceneObject* o = ts.object("o");
    auto* w = o->add<Waiter>();
    w->startRoutine(w->frames(100));
    ts.frame();
    o->setActive(false);
    ts.frame();
    EXPECT_EQ(ts.scene->routineCount(), 0u);
    size_t n = w->marks.size();
    o->setActive(true);
    ts.frames(3);
    EXPECT_EQ(w->marks.size(), n) << "a deactivated object's routines do not come back";
}

TEST(Time, FixedStepsFollowScaledTimeAndAStallIsCapped) {
    test::TestScene ts;
    auto* c = ts.object("c")->add<Counter>();
    ts.frame(0.02f);  // start
    // Drops the steps of the starting frame, so the next count covers exactly one second: 1 / 0.02
    // = 50.
    c->steps = 0;
    ts.run(1.0f, 0.02f);
    EXPECT_EQ(c->steps, 50);
    // Slow motion: time scale 0.3 with a 0.006 s step is still one step per 0.02 s of real time.
    ts.services.time.timeScale = 0.3f;
    // Each 0.02 s frame gives 0.02 * 0.3 = 0.006 s of game time, exactly one step. Rounding may
    // move the total by one.
    ts.services.time.fixedDeltaTime = 0.006f;
    c->steps = 0;
    ts.run(1.0f, 0.02f);
    EXPECT_NEAR(c->steps, 50, 1);
    ts.services.time.timeScale = 1;
    ts.services.time.fixedDeltaTime = 0.02f;
    c->steps = 0;
    ts.frame(10.0f);  // a long stall
    // A third of a second holds 16.7 steps of 0.02 s, hence at most 17, where the full 10 s would
    // need 500.
    EXPECT_LE(c->steps, 17) << "a stall is cut to a third of a second of physics";
}
