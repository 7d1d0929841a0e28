// Whole headless runs of the shipped levels holding gas: who reaches the finish, what the crash
// scores, and that a run is the same every time.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "play/play_support.h"
#include "run/level_manager.h"
#include "run/transport_manager.h"

namespace wl::play {
namespace {

struct GasRun {
    int level;
    int vehicle;
    bool tearsOffALimb;  // the rider also loses a part on the way
};

// Who gets to the finish line holding nothing but gas. Keep this in step with the levels.
const GasRun kFinishing[] = {
    {0, 0, true},   // the car loses limbs on the jump's landing and at the crates
    {0, 2, false},  // the rocket cart
    {1, 2, false}, {2, 0, false},
};

std::string gasArgs(const GasRun& r) {
    return "--level " + std::to_string(r.level) + " --vehicle " + std::to_string(r.vehicle) +
           " --hold Jump --seconds 60";
}

class HoldingGas : public ::testing::TestWithParam<GasRun> {};

TEST_P(HoldingGas, ReachesTheFinishAndBanksTheCrashScoreOnce) {
    const GasRun& g = GetParam();
    RunResult r = runHeadless(gasArgs(g), "gas-" + std::to_string(g.level) + "-" + std::to_string(g.vehicle));
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_TRUE(r.report) << r.out;
    EXPECT_EQ(r.number("curLevel"), g.level);
    EXPECT_EQ(r.number("curTransport"), g.vehicle);
    EXPECT_TRUE(r.flag("play"));
    EXPECT_TRUE(r.flag("finish")) << r.out;
    // The saved total started at 0, so after one finish it is exactly this run's crash score.
    EXPECT_EQ(r.number("totalScore"), r.number("curentScore")) << r.out;
    if (g.tearsOffALimb) {
        EXPECT_GT(r.number("curentScore"), 0) << r.out;
        EXPECT_GT(r.number("scoreBodyParts"), 0) << r.out;
        // Every part torn off leaves the rider's joined group.
        EXPECT_LE(r.number("figureParts"), 13 - r.number("scoreBodyParts")) << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, HoldingGas, ::testing::ValuesIn(kFinishing),
                         [](const ::testing::TestParamInfo<GasRun>& i) {
                             return "Level" + std::to_string(i.param.level) + "Vehicle" +
                                    std::to_string(i.param.vehicle);
                         });

TEST(ShippedLevels, EveryLevelHasAVehicleThatFinishesAndOneRunTearsOffALimb) {
    PlayApp game;
    ASSERT_TRUE(game.start(2));
    const auto* lm = game.scene().find<LevelManager>();
    const auto* tm = game.scene().find<TransportManager>();
    ASSERT_TRUE(lm && tm);
    std::set<int> covered;
    bool limb = false;
    for (const GasRun& g : kFinishing) {
        EXPECT_LT(g.level, int(lm->levels.size()));
        EXPECT_LT(g.vehicle, int(tm->transport.size()));
        covered.insert(g.level);
        limb = limb || g.tearsOffALimb;
    }
    for (int l = 0; l < int(lm->levels.size()); ++l) EXPECT_TRUE(covered.count(l)) << "level " << l;
    EXPECT_TRUE(limb);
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
