// The kept runs' list: the last 20 runs and every level's best, however old; what it lets go is
// deleted with its recording, nothing else is; a damaged list is made again from the recordings.
#include "run/kept_runs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/log.h"

namespace wl {
namespace {

namespace fs = std::filesystem;

KeptRun run(int n, const char* level, int score) {
    KeptRun r;
    r.file = "run-" + std::to_string(1000 + n) + ".replay";
    r.levelName = level;
    r.score = score;
    r.date = 1700000000 + n;
    return r;
}

std::set<int> keptOf(const std::vector<KeptRun>& runs, const std::vector<bool>& keep) {
    std::set<int> out;
    for (size_t i = 0; i < runs.size(); ++i)
        if (keep[i]) out.insert(int(i));
    return out;
}

TEST(KeepRule, TheLastTwentyAndEveryLevelsBest) {
    struct Case {
        const char* what;
        std::vector<KeptRun> runs;
        std::set<int> kept;
    };
    std::vector<KeptRun> many;
    // 25 runs: quarry's best is the very first, the proving ground's the sixth; the rest score less.
    for (int i = 0; i < 25; ++i) many.push_back(run(i, i % 2 ? "quarry" : "proving_ground", 10 + i % 3));
    many[0].score = 500;
    many[0].levelName = "quarry";
    many[5].levelName = "proving_ground";
    many[5].score = 400;
    std::set<int> last20;
    for (int i = 5; i < 25; ++i) last20.insert(i);
    std::set<int> withBest = last20;
    withBest.insert(0);

    std::vector<KeptRun> tie = {run(0, "a", 50), run(1, "a", 50), run(2, "b", 1)};
    const Case cases[] = {
        {"FewerThanTwenty", {run(0, "a", 1), run(1, "a", 2)}, {0, 1}},
        {"OldBestsStay", many, withBest},
        // A best equalled later stays the first one; the later equal run goes with age.
        {"TieKeepsTheFirst", tie, {0, 1, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(keptOf(c.runs, KeptRuns::keepRule(c.runs)), c.kept) << c.what;
    // The same with room for two only: the tie's later run is neither recent enough nor the best.
    EXPECT_EQ(keptOf(tie, KeptRuns::keepRule(tie, 1)), (std::set<int>{0, 2}));
    // A best made with other data cannot be played any more: it goes with age, and the best of the
    // runs of this data takes its place.
    std::vector<KeptRun> updated = {run(0, "a", 90), run(1, "a", 10), run(2, "a", 20), run(3, "b", 1)};
    updated[0].data = "old";
    for (size_t i = 1; i < updated.size(); ++i) updated[i].data = "new";
    EXPECT_EQ(keptOf(updated, KeptRuns::keepRule(updated, 1, "new")), (std::set<int>{2, 3}));
    EXPECT_EQ(keptOf(updated, KeptRuns::keepRule(updated, 1)), (std::set<int>{0, 3})) << "no data given: all count";
}

class KeptRunsFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = (fs::temp_directory_path() / ("wl-kept-" + std::to_string(getpid()))).string();
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.capture(true);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Adds a run whose recording holds its result line, as the keeper writes it.
    void keep(KeptRuns& runs, const KeptRun& r) {
        std::ofstream(runs.pathOf(r)) << "wreckline-replay 3\nf 0x1p-6 0x0p+0 0\n" << KeptRuns::resultLine(r) << "\nend\n";
        EXPECT_EQ(runs.add(r), "");
    }
    bool logged(const std::string& part) const {
        for (auto& l : log.lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string dir;
    Log log;
};

TEST_F(KeptRunsFolder, DropsTheOldestBeyondTwentyButNeverALevelsBest) {
    KeptRuns runs(dir, &log);
    keep(runs, run(0, "quarry", 900));  // the quarry's best, soon the oldest
    for (int i = 1; i <= 24; ++i) keep(runs, run(i, "proving_ground", i));
    std::vector<KeptRun> list = runs.read();
    ASSERT_EQ(list.size(), 21u);
    EXPECT_EQ(list.front().file, run(0, "", 0).file);
    EXPECT_EQ(list[1].file, run(5, "", 0).file);  // runs 1 to 4 went, oldest first
    EXPECT_EQ(list.back().file, run(24, "", 0).file);
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(fs::exists(dir + "/" + run(i, "", 0).file)) << i;
    EXPECT_TRUE(fs::exists(dir + "/" + run(0, "", 0).file));
    // The proving ground's best is the newest run; a better quarry run takes the old one's place.
    keep(runs, run(25, "quarry", 901));
    list = runs.read();
    EXPECT_FALSE(fs::exists(dir + "/" + run(0, "", 0).file));
    EXPECT_EQ(list.size(), 20u);
}

TEST_F(KeptRunsFolder, ADamagedListIsMadeAgainFromTheRecordings) {
    KeptRuns runs(dir, &log);
    keep(runs, run(0, "quarry", 30));
    keep(runs, run(1, "quarry", 40));
    std::ofstream(runs.listPath()) << "{\"format\": \"wreckline-runs\", \"runs\": [ {\"file\": ";
    std::ofstream(dir + "/stray.txt") << "not a recording";
    std::vector<KeptRun> list = runs.read();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].score, 40);
    EXPECT_EQ(list[1].levelName, "quarry");
    keep(runs, run(2, "quarry", 10));
    EXPECT_EQ(runs.read().size(), 3u);
    EXPECT_TRUE(fs::exists(runs.listPath() + ".damaged")) << "the damaged list is kept aside";
    EXPECT_TRUE(logged(runs.listPath() + ": 1:49: unexpected end of file")) << "the message names the file and where";
    EXPECT_TRUE(fs::exists(dir + "/stray.txt"));
}

TEST_F(KeptRunsFolder, AListNamingFilesOutsideIsDamagedAndDeletesNothing) {
    const std::string outside = dir + "/../wl-kept-outside-" + std::to_string(getpid()) + ".replay";
    std::ofstream(outside) << "keep me";
    fs::create_directories(dir + "/runs");
    KeptRuns runs(dir + "/runs", &log);
    std::ofstream(runs.listPath()) << "{\"format\": \"wreckline-runs\", \"version\": 1, \"runs\": [{\"file\": "
                                      "\"../wl-kept-outside-" + std::to_string(getpid()) + ".replay\", \"level\": 0, "
                                      "\"vehicle\": 0, \"score\": 1, \"date\": 1}]}";
    EXPECT_TRUE(runs.read().empty());
    for (int i = 0; i < 22; ++i) keep(runs, run(i, "quarry", 1));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(logged("\"file\" needs the plain name of a recording"));
    fs::remove(outside);
    for (const char* bad : {"../x.replay", ".hidden.replay", "a/b.replay", "run.json", "", "run .replay"})
        EXPECT_FALSE(KeptRuns::validFileName(bad)) << bad;
    EXPECT_TRUE(KeptRuns::validFileName("run-20250301-140512-2.replay"));
}

}  // namespace
}  // namespace wl
