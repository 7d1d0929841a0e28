/*
 * Checks how scenes are swapped, how messages reach objects by name, and how random numbers and
 * button input behave. The fixture installs a loader that builds scenes in code, so no scene files
 * are needed. Loads and messages are only queued when asked for and take effect in tick, so the
 * tests check the state before and after a tick.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "support/test_scene.h"

using namespace wl;

namespace {

struct Host : Component {
    WL_COMPONENT(Host)
    std::string got;
    int count = 0;
    void Receive(std::string s) {
        got = s;
        ++count;
    }
    void Load(int n) { scene().services().scenes->load(n); }
    // Messages find their target by these names, so a method not listed here cannot be reached by
    // sendMessage.
    static void describe(Describer<Host>& d) { d.method("Receive", &Host::Receive).method("Load", &Host::Load); }
};

// Scenes built in code: scene N has one object named "SceneN".
struct Manager : ::testing::Test {
    Services services;
    // Declared after the services it refers to, so it is built after them and destroyed before
    // them.
    SceneManager sm{services};
    int loads = 0;
    Manager() {
        services.log.capture(true);
        services.types.add<Host>();
        // The loader returns an error text, with an empty one meaning success. Failed attempts are
        // counted too.
        sm.setLoader([this](Scene& s, int index) -> std::string {
            ++loads;
            if (index == 3) return "no such scene";
            s.createObject("Scene" + std::to_string(index))->add<Host>();
            return {};
        });
    }
};

}  // namespace

TEST_F(Manager, LoadsTakeEffectBetweenFramesAndReloadMakesAFreshScene) {
    ASSERT_EQ(sm.loadNow(1), "");
    EXPECT_EQ(sm.activeIndex(), 1);
    // The reference turns false when its object is destroyed, which a plain pointer could not
    // show.
    Ref<SceneObject> first = sm.active()->findByName("Scene1");
    sm.load(2);
    EXPECT_EQ(sm.activeIndex(), 1) << "not before the frame ends";
    sm.tick(0.016f);
    EXPECT_EQ(sm.activeIndex(), 2);
    EXPECT_FALSE(first) << "nothing of the old scene survives";
    sm.reload();
    sm.tick(0.016f);
    EXPECT_EQ(sm.activeIndex(), 2);
    // Scene 1, scene 2, and the reload, which runs the loader again although the index stays at 2.
    EXPECT_EQ(loads, 3);
}

TEST_F(Manager, AFailedLoadIsReportedAndTheGameGoesOn) {
    ASSERT_EQ(sm.loadNow(1), "");
    sm.load(3);
    sm.tick(0.016f);
    EXPECT_NE(sm.lastError().find("no such scene"), std::string::npos);
    EXPECT_TRUE(services.log.contains("scene 3 cannot load"));
}

TEST_F(Manager, KeptObjectsSurviveLoadsAndReceiveMessages) {
    ASSERT_EQ(sm.loadNow(1), "");
    SceneObject* ads = sm.active()->createObject("Ads");
    auto* host = ads->add<Host>();
    Ref<Host> ref = host;
    sm.keepAcrossLoads(ads);
    sm.load(2);
    sm.tick(0.016f);
    ASSERT_TRUE(ref) << "kept across the load";
    sm.sendMessage("Ads", "Receive", "Reward");
    EXPECT_EQ(host->count, 0) << "messages wait for the frame boundary";
    sm.tick(0.016f);
    EXPECT_EQ(host->got, "Reward");
    sm.sendMessage("Nobody", "Receive", "x");
    sm.sendMessage("Ads", "Unknown", "x");
    sm.tick(0.016f);
    // Both faulty messages are logged and dropped, so the count stays at the one delivery from
    // before.
    EXPECT_EQ(host->count, 1);
    EXPECT_TRUE(services.log.contains("no object named \"Nobody\""));
    EXPECT_TRUE(services.log.contains("has no such operation"));
    // A message can load a scene; the load comes at the next boundary.
    sm.sendMessage("Scene2", "Load", "1");
    sm.tick(0.016f);
    sm.tick(0.016f);
    EXPECT_EQ(sm.activeIndex(), 1);
}

TEST_F(Manager, QuitIsRequestedNotForced) {
    ASSERT_EQ(sm.loadNow(1), "");
    EXPECT_FALSE(sm.quitRequested());
    sm.quit();
    EXPECT_TRUE(sm.quitRequested());
}

TEST(Random, ASeedGivesTheSameSequenceAndRangesStayInside) {
    Random a(42), b(42);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        // The upper end is excluded for integers, so only 0, 1 and 2 can appear, but allowed for
        // floats below.
        int x = a.range(0, 3);
        EXPECT_EQ(x, b.range(0, 3));
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 3);
        ++seen[x];
        float f = a.range(-1.0f, 2.0f);
        // The result is not needed, but b must draw as often as a or the two sequences drift
        // apart.
        b.range(-1.0f, 2.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 2.0f);
    }
    // An even spread gives about 1000 each, so 800 leaves room for chance.
    for (int n : seen) EXPECT_GT(n, 800);
    EXPECT_EQ(a.range(5, 5), 5);
}

TEST(InputState, PressedOnlyInTheFrameAButtonGoesDown) {
    Input in;
    auto jump = in.button("Jump");
    // Plays one frame of input. A button not set between beginFeed and endFeed counts as up for
    // that frame.
    auto feed = [&](bool down, float axis) {
        in.beginFeed();
        if (down) in.setDown("Jump");
        in.addHorizontal(axis);
        in.endFeed();
    };
    feed(true, 1);
    EXPECT_TRUE(in.held(jump));
    EXPECT_TRUE(in.pressed("Jump"));
    EXPECT_EQ(in.axis("Horizontal"), 1.0f);
    feed(true, 0);
    EXPECT_TRUE(in.held(jump));
    // Still held from the frame before, so it no longer counts as pressed.
    EXPECT_FALSE(in.pressed(jump));
    feed(false, -3);
    EXPECT_FALSE(in.held("Jump"));
    EXPECT_EQ(in.axis("Horizontal"), -1.0f) << "the axis is clamped";
    EXPECT_FALSE(in.held("Brake")) << "an unknown button is simply up";
}
