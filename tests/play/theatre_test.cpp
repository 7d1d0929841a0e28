// The theatre on a kept run of the Foundry: it plays at the speed chosen, steps a frame on and back
// to the state playing there gives, jumps land a little before the moment, the free camera zooms
// about the pointer, and a clip of the range is saved in steps to the folder given.
#include "game/theatre.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/physics/physics_world.h"
#include "game/run_report.h"
#include "play/kept_game.h"
#include "run/pref_keys.h"
#include "support/world_hash.h"

namespace wl::play {
namespace {

namespace fs = std::filesystem;

class TheatreTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        game = new KeptGame("theatre");
        game->prefs().set(keys::curLevel, 3);
        game->prefs().set(keys::curPlayer, 0);
        ASSERT_EQ(game->app->start(2), "");
        game->frames(12 * 60, {"Jump"});
        game->leave();
        file = new std::string(game->keeper->runs().pathOf(game->keeper->runs().read().back()));
    }
    static void TearDownTestSuite() {
        delete file;
        delete game;
    }
    std::unique_ptr<Theatre> open() {
        ReplayPlayerOptions o;
        o.dataHash = game->keeper->dataHash();
        std::string err;
        auto t = Theatre::open(*file, o, err);
        EXPECT_TRUE(t) << err;
        return t;
    }
    static void settle(Theatre& t) {
        for (int i = 0; i < 100000 && (t.seeking() || t.clip()); ++i) t.update(1.0 / 60);
    }
    static std::string state(Theatre& t) {
        return runReportJson(t.game()) + " " +
               std::to_string(test::worldHash(t.game().scene()->module<PhysicsWorld>().b2world()));
    }
    static KeptGame* game;
    static std::string* file;
};
KeptGame* TheatreTest::game = nullptr;
std::string* TheatreTest::file = nullptr;

TEST_F(TheatreTest, PlaysAtTheSpeedChosen) {
    struct Case {
        int speed;
        size_t frames;  // after one second of the window at 60 frames a second
    };
    for (Case c : {Case{0, 3}, Case{2, 15}, Case{4, 60}, Case{6, 240}}) {  // 1/16 s holds 3.75 frames
        auto t = open();
        t->setSpeedIndex(c.speed);
        for (int i = 0; i < 60; ++i) t->update(1.0 / 60, 1e6);
        EXPECT_EQ(t->frame(), c.frames) << Theatre::kSpeeds[c.speed];
    }
    auto t = open();
    t->setPaused(true);
    t->update(1.0, 1e6);
    EXPECT_EQ(t->frame(), 0u) << "paused, nothing plays";
}

TEST_F(TheatreTest, StepsAFrameOnAndBackToTheStatePlayingThereGives) {
    auto t = open();
    for (int i = 0; i < 40; ++i) t->stepForward();
    EXPECT_TRUE(t->paused());
    EXPECT_EQ(t->frame(), 40u);
    t->stepBack();
    settle(*t);
    EXPECT_EQ(t->frame(), 39u);
    auto fresh = open();
    fresh->seekToFrame(39);
    settle(*fresh);
    EXPECT_EQ(state(*t), state(*fresh));
}

TEST_F(TheatreTest, JumpsLandJustBeforeTheMomentAndPlayOn) {
    auto t = open();
    ASSERT_GE(t->firstFracture(), 0) << "the Foundry's crash breaks bones";
    ASSERT_GE(t->bestMoment(), 0);
    for (double moment : {t->firstFracture(), t->biggestHit(), t->bestMoment()}) {
        if (moment < 0) continue;
        t->setPaused(true);
        t->jumpTo(moment);
        settle(*t);
        EXPECT_FALSE(t->paused());
        EXPECT_LE(t->time(), moment - Theatre::kLeadIn + 1e-6);
        EXPECT_GT(t->time(), moment - Theatre::kLeadIn - 0.05);
    }
    // The fracture moment is one of the timeline's marks.
    bool marked = false;
    for (auto& m : t->marks()) marked = marked || (m.kind == "fracture" && m.seconds == t->firstFracture());
    EXPECT_TRUE(marked);
}

TEST_F(TheatreTest, TheFreeCameraZoomsAboutThePointer) {
    auto t = open();
    t->update(0.5);
    EXPECT_FALSE(t->view());
    t->zoom(2, {640, 360}, 1280, 720);  // about the middle: the centre stays
    ASSERT_TRUE(t->view());
    const auto v = *t->view();
    t->pan(100, 0, 720);  // dragged right: the world moves with the pointer
    const auto w = *t->view();
    EXPECT_FLOAT_EQ(w.halfHeight, v.halfHeight);
    EXPECT_NEAR(w.center.x, v.center.x - 100 * 2 * v.halfHeight / 720, 1e-3);
    // About a corner: the world point under it stays under it.
    const Vec2 at{1280, 0};
    auto worldAt = [&](const Renderer::ViewOverride& o) {
        const float per = 2 * o.halfHeight / 720;
        return Vec2{o.center.x + (at.x - 640) * per, o.center.y - (at.y - 360) * per};
    };
    const Vec2 before = worldAt(w);
    t->zoom(1.5f, at, 1280, 720);
    const Vec2 after = worldAt(*t->view());
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    t->setFreeCamera(false);
    EXPECT_FALSE(t->view()) << "back to the run's own camera";
}

TEST_F(TheatreTest, SavesAClipOfTheRangeInSteps) {
    auto t = open();
    const std::string dir = tempDir("theatre-clip");
    t->setClipFrom(2);
    t->setClipTo(2.4);
    t->setSpeedIndex(3);  // 1/2x
    t->setClipSize(0);
    t->startClip(dir);
    ASSERT_TRUE(t->clip());
    int updates = 0;
    while (t->clip() && updates < 100000) {
        t->update(1.0 / 60, 2);
        ++updates;
    }
    EXPECT_GT(updates, 1) << "made in steps, the window drawing between them";
    EXPECT_EQ(t->clipMessage(), "saved");
    ASSERT_TRUE(fs::exists(t->clipPath())) << t->clipPath();
    EXPECT_EQ(fs::path(t->clipPath()).parent_path(), fs::path(dir));
    int err = 0;
    GifFileType* g = DGifOpenFileName(t->clipPath().c_str(), &err);
    ASSERT_TRUE(g);
    ASSERT_EQ(DGifSlurp(g), GIF_OK);
    EXPECT_EQ(g->ImageCount, 20);  // 0.4 s at half speed, 25 pictures a second
    EXPECT_EQ(g->SWidth, 320);
    DGifCloseFile(g, &err);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace wl::play
