// Whole headless runs of the shipped levels holding gas: who reaches the finish, what the crash
// scores, and that a run is the same every time.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "hazards/items_tnt.h"
#include "play/play_support.h"
#include "ragdoll/enemy.h"
#include "run/level_manager.h"
#include "run/pref_keys.h"
#include "run/transport_manager.h"

namespace wl::play {
namespace {

struct GasRun {
    int level;
    int vehicle;
    bool finishes;  // reaches the finish line holding nothing but gas within the minute
    bool scores;    // books hits and fractures on the way
};

// Every shipped level with every shipped vehicle, holding gas for 60 s. Keep this in step with the
// levels: a level or vehicle change that loses the last finisher of a level, or the last run of a
// level that books hits and fractures, is caught here.
const GasRun kGasRuns[] = {
    {0, 0, true, false}, {0, 1, true, false}, {0, 2, true, false}, {0, 3, true, false}, {0, 4, true, false},
    {0, 5, true, true},  {1, 0, true, true},  {1, 1, true, true},  {1, 2, false, true}, {1, 3, false, false},
    {1, 4, true, true},  {1, 5, false, false}, {2, 0, true, true},  {2, 1, true, true},  {2, 2, true, true},
    {2, 3, true, true},  {2, 4, true, true},  {2, 5, true, true},  {3, 0, true, true},  {3, 1, false, true},
    {3, 2, false, true}, {3, 3, false, true}, {3, 4, true, true},  {3, 5, true, true},  {4, 0, true, true},
    {4, 1, true, true},  {4, 2, true, true},  {4, 3, true, true},  {4, 4, true, true},  {4, 5, true, true},
    {5, 0, true, true},  {5, 1, false, true}, {5, 2, false, true}, {5, 3, true, true},  {5, 4, true, true},
    {5, 5, true, true},  {6, 0, true, true},  {6, 1, true, true},  {6, 2, true, true},  {6, 3, true, true},
    {6, 4, true, true},  {6, 5, false, true}, {7, 0, true, true},  {7, 1, true, true},  {7, 2, true, true},
    {7, 3, true, true},  {7, 4, true, true},  {7, 5, false, true}, {8, 0, false, true}, {8, 1, false, true},
    {8, 2, false, true}, {8, 3, true, true},  {8, 4, false, true}, {8, 5, false, true},
};

std::string gasArgs(const GasRun& r) {
    return "--level " + std::to_string(r.level) + " --vehicle " + std::to_string(r.vehicle) +
           " --hold Jump --seconds 60";
}

class HoldingGas : public ::testing::TestWithParam<GasRun> {};

TEST_P(HoldingGas, FinishesAndScoresAsTheTableSays) {
    const GasRun& g = GetParam();
    RunResult r = runHeadless(gasArgs(g), "gas-" + std::to_string(g.level) + "-" + std::to_string(g.vehicle));
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_TRUE(r.report) << r.out;
    EXPECT_EQ(r.number("curLevel"), g.level);
    EXPECT_EQ(r.number("curTransport"), g.vehicle);
    EXPECT_TRUE(r.flag("play"));
    EXPECT_EQ(r.flag("finish"), g.finishes) << r.out;
    if (g.finishes) {
        // The saved total started at 0, so after one finish it is exactly this run's crash score.
        EXPECT_EQ(r.number("totalScore"), r.number("curentScore")) << r.out;
    } else {
        EXPECT_EQ(r.number("totalScore"), 0) << r.out;
    }
    const bool booked = r.number("scoreUdary") > 0 && r.number("scorePerelomy") > 0;
    EXPECT_EQ(booked, g.scores) << r.out;
    EXPECT_LE(r.number("figureParts"), 13) << r.out;  // the rider's joined group: never more than it has
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, HoldingGas, ::testing::ValuesIn(kGasRuns),
                         [](const ::testing::TestParamInfo<GasRun>& i) {
                             return "Level" + std::to_string(i.param.level) + "Vehicle" +
                                    std::to_string(i.param.vehicle);
                         });

TEST(ShippedLevels,
     TheTableCoversEveryLevelAndVehicleEachLevelHasAFinisherAndAScorerAndEachVehicleFinishesHalf) {
    PlayApp game;
    ASSERT_TRUE(game.start(2));
    const auto* lm = game.scene().find<LevelManager>();
    const auto* tm = game.scene().find<TransportManager>();
    ASSERT_TRUE(lm && tm);
    std::set<std::pair<int, int>> rows;
    std::set<int> finished, scored;
    std::map<int, int> finishesOf;  // by vehicle
    for (const GasRun& g : kGasRuns) {
        EXPECT_TRUE(rows.insert({g.level, g.vehicle}).second) << "row twice: " << g.level << "," << g.vehicle;
        if (g.finishes) finished.insert(g.level);
        if (g.scores) scored.insert(g.level);
        finishesOf[g.vehicle] += g.finishes;
    }
    // No vehicle is a trap to buy: each gets to the line on at least half of the levels.
    for (int v = 0; v < int(tm->transport.size()); ++v)
        EXPECT_GE(2 * finishesOf[v], int(lm->levels.size()))
            << "vehicle " << v << " finishes " << finishesOf[v];
    EXPECT_EQ(rows.size(), lm->levels.size() * tm->transport.size());
    for (int l = 0; l < int(lm->levels.size()); ++l) {
        EXPECT_TRUE(finished.count(l)) << "no vehicle finishes level " << l;
        // From level 1 on the crash lands: some run books hits and fractures.
        if (l >= 1) {
            EXPECT_TRUE(scored.count(l)) << "no run scores hits and fractures on level " << l;
        }
    }
}

// Quarry's blasting gallery: the shot the vehicle fires sets off every crate of the row at once,
// and the men among them go with it.
TEST(ShippedLevels, QuarrysCrateChainGoesOffAndTakesTheMenWithIt) {
    PlayApp game;
    game.prefs().set(keys::curLevel, 1);
    ASSERT_TRUE(game.start(2));
    int crates = 0, men = 0;
    for (ItemsTnt* t : game.scene().findAll<ItemsTnt>()) crates += t->object().name().rfind("Tnt", 0) == 0;
    for (Enemy* e : game.scene().findAll<Enemy>()) men += e->object().name().rfind("Miner", 0) == 0;
    ASSERT_GT(crates, 1);
    ASSERT_GT(men, 0);
    RunResult r = runHeadless("--level 1 --vehicle 0 --hold Jump --seconds 20", "quarry-chain");
    ASSERT_TRUE(r.report) << r.out;
    EXPECT_EQ(r.number("explosions"), crates) << r.out;
    EXPECT_GE(r.number("enemiesKnocked"), men) << r.out;
    EXPECT_GT(r.number("scorePerelomy"), 0) << r.out;
}

TEST(ShippedLevels, TwoRunsWithTheSameArgumentsGiveTheSameReport) {
    const std::string args =
        "--level 2 --vehicle 1 --hold Jump --press Boom@4 --hold Brake@9-10 --seconds 20 --seed 5";
    RunResult a = runHeadless(args, "same-a");
    RunResult b = runHeadless(args, "same-b");
    ASSERT_EQ(a.code, 0) << a.out;
    ASSERT_TRUE(a.report) << a.out;
    EXPECT_TRUE(a.flag("play"));
    EXPECT_EQ(a.out, b.out);
}

}  // namespace
}  // namespace wl::play
