// What the saved preferences do to whole runs: indices, totals and sliders read from a store the
// game did not write itself, and two games finishing against one store.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "play/play_support.h"
#include "run/i_game_manager.h"
#include "run/level_manager.h"
#include "run/pref_keys.h"
#include "run/transport_manager.h"

namespace wl::play {
namespace {

// A preferences folder holding a store with these "values" members.
std::string storeWith(const std::string& name, const std::string& members) {
    // `members` is spliced in as it stands, so it must be JSON member text: a key, then an object
    // naming the value's type, such as "totalScore": {"int": 1000}.
    const std::string dir = tempDir(name);
    // The stream is a temporary, flushed and closed at the end of this statement, so the store is
    // whole on disk before a game starts on the folder.
    std::ofstream(dir + "/prefs.json")
        << "{\"format\": \"wreckline-prefs\", \"version\": 1, \"values\": {" << members << "}}\n";
    return dir;
}

// Builds a new Prefs on each call, so a check reads what the run left in the folder; call it once
// that run has been waited for.
Prefs reopen(const std::string& dir) {
    return Prefs(dir, nullptr, keys::table);
}

// The executable, started now; `wait` reads its report.
struct Running {
    // Null when popen failed; wait() then gives back a default RunResult.
    FILE* pipe = nullptr;
    // Reads to the end of the output before pclose, as closing earlier would cut off a report
    // still being written. Call it once: pclose ends the stream.
    RunResult wait() {
        RunResult r;
        if (!pipe) return r;
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
        const int status = pclose(pipe);
        // A child that did not exit normally gives -1, so it cannot pass for exit code 0.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        JsonError e;
        r.report = parseJson(r.out, e);
        return r;
    }
};

// Returns while the game still runs, which lets a test have two going at once. The shell drops
// stderr, so `out` holds standard output alone.
Running start(const std::string& args, const std::string& prefsDir) {
    const std::string cmd = std::string(WRECKLINE_GAME_EXE) + " --headless " + args + " --prefs " + prefsDir +
                            " --report json 2>/dev/null";
    return Running{popen(cmd.c_str(), "r")};
}

RunResult run(const std::string& args, const std::string& prefsDir) {
    return start(args, prefsDir).wait();
}

// Starts with a space because it is appended straight to the level number.
const char* kGas = " --vehicle 0 --hold Jump --seconds 60";

// The list's length comes from the first run's report: with N levels, 1000 must play as N - 1.
// Each run has its own folder, so neither total includes the other's score.
TEST(Saves, ALevelIndexBeyondTheListBuildsAndScoresAsTheLastLevel) {
    const std::string far = tempDir("level-far"), last = tempDir("level-last");
    RunResult a = run(std::string("--level 1000") + kGas, far);
    ASSERT_EQ(a.code, 0) << a.out;
    const int levels = int(a.number("levels"));
    ASSERT_GE(levels, 1);
    RunResult b = run("--level " + std::to_string(levels - 1) + kGas, last);
    ASSERT_EQ(b.code, 0) << b.out;
    EXPECT_EQ(a.number("curLevel"), levels - 1) << "the game manager scores with the level that was built";
    EXPECT_EQ(a.out, b.out) << "the same run as the last level's";
    EXPECT_EQ(reopen(far).get(keys::totalScore), reopen(last).get(keys::totalScore));
    EXPECT_EQ(reopen(far).get(keys::curLevel), levels - 1);
    std::filesystem::remove_all(far);
    std::filesystem::remove_all(last);
}

TEST(Saves, SavedIndicesBeyondTheirListsAreBroughtInBeforeTheGameManagerCopiesThem) {
    PlayApp game;
    game.prefs().set(keys::curLevel, 2147483647);
    game.prefs().set(keys::curPlayer, -7);
    game.prefs().set(keys::curPose, 99);
    ASSERT_TRUE(game.start(2));
    game.frame();
    auto* gm = game.scene().find<IGameManager>();
    auto* lm = game.scene().find<LevelManager>();
    auto* tm = game.scene().find<TransportManager>();
    ASSERT_TRUE(gm && lm && tm);
    EXPECT_EQ(lm->curLevel, int(lm->levels.size()) - 1);
    EXPECT_EQ(gm->curLevel, lm->curLevel);
    // -7 comes up to the first vehicle, while the level index came down to the last level.
    EXPECT_EQ(tm->curPlayer, 0);
    EXPECT_EQ(gm->curTransport, 0);
    EXPECT_EQ(game.prefs().get(keys::curPose), 0) << "a new vehicle starts in its first pose";
}

TEST(Saves, ATotalStoredAsAFloatIsKeptAndTheFinishAddsToIt) {
    const std::string dir = storeWith("float-total", R"("totalScore": {"float": 5000})");
    RunResult r = run(std::string("--level 0") + kGas, dir);
    ASSERT_EQ(r.code, 0) << r.out;
    // The total is only worth comparing after a finish, which is what adds the score: a run
    // scoring 200 must leave 5200.
    ASSERT_TRUE(r.flag("finish")) << r.out;
    const int score = int(r.number("curentScore"));
    EXPECT_EQ(r.number("totalScore"), 5000 + score) << r.out;
    EXPECT_EQ(reopen(dir).get(keys::totalScore), 5000 + score);
    std::filesystem::remove_all(dir);
}

// A run with the slow-motion strength as a replay would restore it, held on gas to the end.
struct SlowMoRun {
    bool finish;
    int score;
    float strength;
};
// `stored` is handed over as text, which lets a case give "nan", or "1e39", beyond what a float
// holds.
SlowMoRun slowMoRun(const char* stored) {
    PlayApp game;
    EXPECT_EQ(game.prefs().setEntry({"sliderSlowMo", "float", stored}), "");
    game.prefs().set(keys::curLevel, 0);
    game.prefs().set(keys::curPlayer, 0);
    if (!game.start(2)) return {};
    auto* gm = game.scene().find<IGameManager>();
    // At most 2400 frames, so a world standing still ends the loop with `finish` false instead of
    // hanging the test.
    for (int i = 0; i < 60 * 40 && !gm->finish; ++i) game.frame({"Jump"});
    // The strength is read from the game manager, so it is the one the run used, not the one
    // stored.
    return {gm->finish, gm->curentScore, gm->_slowMo};
}

TEST(Saves, ASlowMotionStrengthOutOfRangeIsBroughtInAndTheRunGoesOn) {
    struct Case {
        const char *stored, *same;  // the strength stored, and the one in range it runs as
    };
    // Too low comes up to 1 and too high down to 1.95; 1e39 lies above the largest float, about
    // 3.4e38, and runs as "inf" does. "nan" has no side to be clamped to and runs as 1.7.
    const Case cases[] = {
        {"-1e30", "1"}, {"-3.4e38", "1"}, {"nan", "1.7"}, {"inf", "1.95"}, {"1e39", "1.95"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const SlowMoRun broken = slowMoRun(c.stored), fine = slowMoRun(c.same);
        // The run in range must finish first, or two runs stuck alike would compare equal.
        ASSERT_TRUE(fine.finish);
        EXPECT_TRUE(broken.finish) << "the world never stands still";
        EXPECT_EQ(broken.strength, fine.strength);
        EXPECT_EQ(broken.score, fine.score);
    }
}

// Two games on one store: each finish adds to the total as it is stored when the run ends.
TEST(Saves, TwoGamesFinishingAgainstOneStoreBothCount) {
    const std::string dir = storeWith("two-games", R"("totalScore": {"int": 1000})");
    // Both are started before either is waited for, so they overlap. With scores of 300 and 200
    // the total must be 1500; a game adding to the total it read at its start could leave 1300 or
    // 1200.
    Running a = start("--level 0 --vehicle 2 --hold Jump --seconds 60", dir);
    Running b = start("--level 1 --vehicle 0 --hold Jump --seconds 60", dir);
    RunResult ra = a.wait(), rb = b.wait();
    ASSERT_EQ(ra.code, 0) << ra.out;
    ASSERT_EQ(rb.code, 0) << rb.out;
    ASSERT_TRUE(ra.flag("finish") && rb.flag("finish"));
    EXPECT_EQ(reopen(dir).get(keys::totalScore),
              1000 + int(ra.number("curentScore")) + int(rb.number("curentScore")))
        << ra.out << "\n"
        << rb.out;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wl::play
