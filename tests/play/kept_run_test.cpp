// Kept runs on the real game: a run of the level kept in the data folder (entered from the menu,
// restarted in the middle of a slow-motion burst with the gas still held, or the game started in the
// level) replays to the same report and the same itemised crash; a recording made with other data
// is refused; a seek lands on the state playing up to it gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_label.h"
#include "game/replay.h"
#include "game/replay_player.h"
#include "game/run_keeper.h"
#include "game/run_report.h"
#include "play/kept_game.h"
#include "play/play_support.h"
#include "menus/theatre_link.h"
#include "run/crash_tally.h"
#include "run/i_game_manager.h"
#include "run/pref_keys.h"
#include "support/world_hash.h"

namespace wl::play {
namespace {

namespace fs = std::filesystem;

// What a live run and its replay are compared by. The report and the items are JSON text, so a
// mismatch prints readably; the world hash only tells that some body differs.
struct Played {
    std::string report, items;
    uint64_t world = 0;
};

// Reads the scene that is current at the call, so it has to run before leave() swaps the level for
// the menu.
uint64_t worldOf(GameApp& app) { return test::worldHash(app.scene()->module<PhysicsWorld>().b2world()); }

// The kept run played back in a game of its own.
Played replayKept(KeptGame& g, const KeptRun& run, std::string* error = nullptr) {
    std::string err;
    auto r = Replay::load(g.keeper->runs().pathOf(run), err);
    EXPECT_TRUE(r) << err;
    if (!r) return {};
    // A run ended through leave() is a finished recording; a non-empty cutShort here would mean
    // its end was never written.
    EXPECT_EQ(r->cutShort, "");
    ReplayPlayerOptions o;
    // The player is told the hash of this game's data and compares it with the one in the
    // recording, as the refusal test below relies on.
    o.dataHash = g.keeper->dataHash();
    auto p = ReplayPlayer::open(std::make_shared<const Replay>(std::move(*r)), o, err);
    if (error) *error = err;
    // The empty result cannot equal a live run's report, so a replay that fails to open also fails
    // the caller's comparisons.
    if (!p) return {};
    while (p->step()) {
    }
    // Read after the last step, while the player still holds the final scene. The fallback text is
    // the one KeptGame::items() gives, so both sides agree when there is no tally.
    CrashTally* t = p->app().scene()->find<CrashTally>();
    return {runReportJson(p->app()), t ? t->items().json() : "no tally", worldOf(p->app())};
}

// One way into a level. A fatal assertion inside play returns from that function only, and the
// test body carries on after it.
struct Route {
    const char* name;
    std::function<void(KeptGame&)> play;  // ends with the kept run's last frame
};

class KeptRunReplays : public ::testing::TestWithParam<Route> {};

TEST_P(KeptRunReplays, ToTheSameReportAndCrash) {
    KeptGame g(GetParam().name);
    g.prefs().set(keys::curPlayer, 0);
    GetParam().play(g);
    ASSERT_NE(g.gm(), nullptr);
    // Everything live is captured before leave(): that call loads the menu and runs a frame, after
    // which the level's manager, tally and bodies are no longer the current scene's.
    const Played live{runReportJson(*g.app), g.items(), worldOf(*g.app)};
    const int32_t score = g.gm()->curentScore;
    g.leave();

    std::vector<KeptRun> runs = g.keeper->runs().read();
    ASSERT_FALSE(runs.empty());
    // read() lists the oldest run first, so the one just left is at the back.
    const KeptRun& kept = runs.back();
    EXPECT_EQ(kept.score, score);
    EXPECT_EQ(kept.vehicle, 0);
    // The clock hands out its value and then counts up: if the keeper asked once, it got
    // 1700000000 and the clock now stands at 1700000001. The date must be the last value handed
    // out.
    EXPECT_EQ(kept.date, g.clock - 1);
    const Played again = replayKept(g, kept);
    EXPECT_EQ(again.report, live.report);
    EXPECT_EQ(again.items, live.items);
    EXPECT_EQ(again.world, live.world) << "every body where it was";
}

INSTANTIATE_TEST_SUITE_P(
    Routes, KeptRunReplays,
    ::testing::Values(
        Route{"FromTheMenu",
              [](KeptGame& g) {
                  ASSERT_EQ(g.app->start(1), "");
                  g.frames(45);  // the menu's own show spends random numbers and time
                  g.prefs().set(keys::curLevel, 1);
                  g.app->scenes().load(2);
                  g.frames(200, {"Jump"});
              }},
        Route{"RestartedInSlowMotionWithTheGasHeld",
              [](KeptGame& g) {
                  g.prefs().set(keys::curLevel, 0);
                  ASSERT_EQ(g.app->start(2), "");
                  g.frames(90, {"Jump"});
                  g.gm()->PlaySlowMo();
                  // Gives the burst a few frames to slow the clock, so that the restart really
                  // falls inside it.
                  g.frames(6, {"Jump"});
                  ASSERT_LT(g.app->services().time.timeScale, 1.0f) << "the burst runs when the restart comes";
                  g.app->scenes().reload();
                  // Jump stays held across the reload, so the new run begins with the button
                  // already down instead of freshly pressed.
                  g.frames(200, {"Jump"});
                  std::string err;
                  // Opens the recording while the run is still going on, and looks at its start
                  // state only; the replay itself is compared in the test body.
                  auto r = Replay::load(g.keeper->currentPath(), err);
                  ASSERT_TRUE(r && r->start.clock) << err;
                  // The old level's removal ends its burst: the recording starts from the state after it.
                  EXPECT_EQ(r->start.clock->timeScale, 1.0f);
                  // The button held before the run's first frame belongs to the start state, since
                  // the recorded frames alone cannot tell a held button from a new press.
                  EXPECT_EQ(r->start.prior, std::vector<std::string>{"Jump"});
                  EXPECT_TRUE(r->start.loadInFirstFrame);
              }},
        Route{"StartedInTheLevel",
              [](KeptGame& g) {
                  g.prefs().set(keys::curLevel, 2);
                  ASSERT_EQ(g.app->start(2), "");
                  g.frames(240, {"Jump"});
              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeptRun, MadeWithOtherDataIsRefusedWithTheReason) {
    KeptGame g("other-data");
    g.prefs().set(keys::curLevel, 0);
    ASSERT_EQ(g.app->start(2), "");
    g.frames(60, {"Jump"});
    g.leave();
    std::vector<KeptRun> runs = g.keeper->runs().read();
    ASSERT_EQ(runs.size(), 1u);
    const std::string path = g.keeper->runs().pathOf(runs[0]);

    // The same recording, made with data of another hash.
    std::ifstream in(path);
    // Copies the recording line by line and swaps only the hash, so nothing but the data check can
    // turn the copy down.
    std::stringstream text;
    std::string line;
    bool had = false;
    while (std::getline(in, line)) {
        if (line.rfind("data ", 0) == 0) {
            EXPECT_EQ(line, "data " + g.keeper->dataHash());
            line = "data 0123456789abcdef";
            had = true;
        }
        text << line << "\n";
    }
    ASSERT_TRUE(had) << "a kept run carries the data folder's hash";
    const std::string other = g.dir + "/other.replay";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(other) << text.str();

    std::string err;
    auto r = Replay::load(other, err);
    // Loading accepts the foreign hash; the refusal comes from ReplayPlayer::open, which has the
    // hash to compare with.
    ASSERT_TRUE(r) << err;
    ReplayPlayerOptions o;
    o.dataHash = g.keeper->dataHash();
    // The refusal message starts with this name.
    o.file = other;
    EXPECT_EQ(ReplayPlayer::open(std::make_shared<const Replay>(std::move(*r)), o, err), nullptr);
    EXPECT_EQ(err, other + ": recorded with other game data (data 0123456789abcdef, this game has " +
                       g.keeper->dataHash() + "); it would play another run, so it is not played");
    // The executable says the same and plays nothing.
    const std::string out = runGame("--replay " + other + " --report json", "&1");
    EXPECT_NE(out.find("recorded with other game data"), std::string::npos) << out;
    // No report was printed, so no run was played before the refusal.
    EXPECT_EQ(out.find("\"scene\""), std::string::npos) << out;
    // Its own data plays it.
    EXPECT_NE(runGame("--replay " + path + " --report json", "&1").find("\"scene\":2"), std::string::npos);
}

TEST(KeptRun, ASeekLandsOnTheStatePlayingUpToItGives) {
    KeptGame g("seek");
    g.prefs().set(keys::curLevel, 1);
    ASSERT_EQ(g.app->start(1), "");
    g.frames(20);
    g.app->scenes().load(2);
    // Long enough for the furthest seek target below, 250, to lie inside the recording.
    g.frames(300, {"Jump"});
    g.leave();
    std::string err;
    auto r = Replay::load(g.keeper->runs().pathOf(g.keeper->runs().read().back()), err);
    ASSERT_TRUE(r) << err;
    auto replay = std::make_shared<const Replay>(std::move(*r));
    ReplayPlayerOptions o;
    auto state = [](ReplayPlayer& p) {
        return runReportJson(p.app()) + " " +
               std::to_string(test::worldHash(p.app().scene()->module<PhysicsWorld>().b2world()));
    };
    // Both players share one read-only recording, but each drives a game of its own, so stepping
    // one leaves the other where it is.
    auto straight = ReplayPlayer::open(replay, o, err);
    auto seeking = ReplayPlayer::open(replay, o, err);
    ASSERT_TRUE(straight && seeking) << err;
    // Forward in small steps, far ahead, back (from the start again), forward again.
    for (size_t target : {size_t(80), size_t(250), size_t(120), size_t(190)}) {
        // seek() returns false until it has arrived, so it is called again with the same target.
        // 80 is not a multiple of 7, so the check on played() would also show an overshoot.
        while (!seeking->seek(target, 7)) {
        }
        EXPECT_EQ(seeking->played(), target);
        auto fresh = ReplayPlayer::open(replay, o, err);
        ASSERT_TRUE(fresh) << err;
        while (fresh->played() < target) fresh->step();
        // The comparison player is opened anew for each target and only ever steps forward, so it
        // carries nothing over from earlier seeks.
        EXPECT_EQ(state(*seeking), state(*fresh)) << "seek to " << target;
    }
    while (straight->step()) {
    }
    // A target past the end counts as reached: the seek stops at the last frame, which the next
    // two checks compare with playing straight through.
    EXPECT_TRUE(seeking->seek(100000));
    EXPECT_EQ(seeking->played(), replay->frameCount());
    EXPECT_EQ(state(*seeking), state(*straight));
}

// A missing object and an object without a label both give "(none)", so a wrong path fails the
// comparison instead of dereferencing null.
std::string labelOf(Scene& s, const std::string& path) {
    SceneObject* o = s.findPath(path);
    TextLabel* t = o ? o->get<TextLabel>() : nullptr;
    return t ? t->text : "(none)";
}

TEST(TheatreWaysIn, TheMenuListsTheKeptRunsNewestFirstAndAsksForTheOneTapped) {
    KeptGame g("menu-list");
    // Level 0 is played first and level 1 second, so kept[0] is level 0 and kept[1], the newest,
    // is level 1.
    for (int level : {0, 1}) {
        g.prefs().set(keys::curLevel, level);
        ASSERT_EQ(g.app->start(2), "");
        g.frames(90, {"Jump"});
        g.leave();  // to the menu: the run is kept
    }
    const std::vector<KeptRun> kept = g.keeper->runs().read();
    ASSERT_EQ(kept.size(), 2u);
    Scene& menu = *g.app->scene();
    ASSERT_EQ(menu.buildIndex(), 1);
    g.frames(2);
    ASSERT_TRUE(g.tap("Menu/Replays"));
    KeptRunList* list = menu.find<KeptRunList>();
    ASSERT_NE(list, nullptr) << "the list is shown";
    ASSERT_EQ(list->runs().size(), 2u);
    // Rows run opposite to read(): Row0 shows kept[1] and Row1 shows kept[0].
    EXPECT_EQ(labelOf(menu, "Menu/RunsDialog/Box/Row0/Level"), "Quarry");
    EXPECT_EQ(labelOf(menu, "Menu/RunsDialog/Box/Row1/Level"), "Proving Ground");
    EXPECT_EQ(labelOf(menu, "Menu/RunsDialog/Box/Row0/Score"), std::to_string(kept[1].score));
    EXPECT_FALSE(menu.findPath("Menu/RunsDialog/Box/Row2")->activeSelf()) << "rows without a run are hidden";
    EXPECT_FALSE(menu.findPath("Menu/RunsDialog/Box/Empty")->activeSelf());
    // Tapping the older run's row tells the two orders apart: the path requested below has to be
    // that of kept[0], not of kept[1].
    ASSERT_TRUE(g.tap("Menu/RunsDialog/Box/Row1"));
    TheatreRequest* req = menu.findModule<TheatreRequest>();
    ASSERT_TRUE(req && req->pending());
    EXPECT_EQ(req->path, g.keeper->runs().pathOf(kept[0]));
}

TEST(TheatreWaysIn, TheScoreTablesReplayAsksForThisRun) {
    KeptGame g("score-replay");
    g.prefs().set(keys::curLevel, 0);
    ASSERT_EQ(g.app->start(2), "");
    g.frames(30, {"Jump"});
    ASSERT_NE(g.keeper->levelRunPath(), "");
    // The table is switched on directly, so the run has not finished and its recording is still
    // open when Replay is tapped.
    g.app->scene()->findPath("HUD/ScoreTable")->setActive(true);  // as the finish shows it
    g.frames(1);
    ASSERT_TRUE(g.tap("HUD/ScoreTable/Replay"));
    TheatreRequest* req = g.app->scene()->findModule<TheatreRequest>();
    ASSERT_TRUE(req && req->thisRun);
    // What the window opens: the run in progress, its frames so far.
    std::string err;
    auto r = Replay::load(g.keeper->levelRunPath(), err);
    ASSERT_TRUE(r) << err;
    // 30 frames of driving, 1 after the table is shown and 2 for the tap (touch began, touch
    // ended) make 33. All of them must already be readable from the file while the run goes on.
    EXPECT_EQ(r->frameCount(), 33u);
    // The run has not ended, so its recording loads as one that was cut short, which is expected
    // here and not an error.
    EXPECT_NE(r->cutShort, "");
}

}  // namespace
}  // namespace wl::play
