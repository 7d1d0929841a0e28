// The itemised crash: its items add up to the crash score the game manager shows, its moments are
// the frames the counters moved in, and it stands still from the finish on, as the score does.
#include "run/crash_tally.h"

#include <gtest/gtest.h>

#include "menus/crash_chart.h"
#include "run/run_fixture.h"

namespace wl::test {
namespace {

class CrashTallyTest : public ::testing::Test {
  protected:
    TestScene ts;
    CrashTally* tally = nullptr;
    // The tally after the game manager on its object, as the level scene has it.
    GameManagerRig rig{*ts.scene, [this](IGameManager& gm, GameController&) {
                           tally = gm.object().add<CrashTally>();
                       }};
    IGameManager& gm() { return *rig.gm; }
};

TEST_F(CrashTallyTest, ItemsAddUpToTheCrashScoreEveryFrame) {
    ts.frame();  // frame 0
    gm().scoreUdary += 10;
    gm().flyTime = 0.9f;
    ts.frame();  // 1: a hit
    gm().scoreUdary += 5;
    gm().scorePerelomy += 7;
    gm().scoreBodyParts = 3;
    gm().flyTime = 1.5f;
    ts.frame();  // 2: a hit that fractures and tears off three parts
    ts.frame();  // 3: the air time of frame 2 reaches the score

    const CrashItems& it = tally->items();
    EXPECT_EQ(it.crashScore, gm().curentScore);
    EXPECT_EQ(it.hitPoints + it.fracturePoints + it.partPoints + it.airPoints, it.crashScore);
    EXPECT_EQ(it.hits, 2);
    EXPECT_EQ(it.hitPoints, 15);
    EXPECT_EQ(it.fractures, 1);
    EXPECT_EQ(it.fracturePoints, 7);
    EXPECT_EQ(it.lostParts, 3);
    EXPECT_EQ(it.partPoints, 12);
    EXPECT_EQ(it.airPoints, 45);
    EXPECT_FLOAT_EQ(it.airTime, 1.5f);
    EXPECT_EQ(it.firstFractureFrame, 2);
    EXPECT_EQ(it.biggestHitFrame, 1);
    EXPECT_EQ(it.biggestHitPoints, 10);
    // Frame 2 brought 5 + 7 + 12 + 27 (0.9 s of air from frame 1) = 51, the largest single change.
    EXPECT_EQ(it.bestMomentFrame, 2);
    EXPECT_EQ(it.bestMomentPoints, 51);

    using K = CrashMoment::Kind;
    std::vector<std::tuple<uint64_t, K, int32_t>> got;
    for (auto& m : tally->moments()) got.emplace_back(m.frame, m.kind, m.value);
    const std::vector<std::tuple<uint64_t, K, int32_t>> want = {
        {1, K::hit, 10},      {1, K::score, 10}, {2, K::hit, 5},       {2, K::fracture, 7},
        {2, K::part, 3},      {2, K::score, 51}, {3, K::score, 45 - 27},
    };
    EXPECT_EQ(got, want);
}

TEST_F(CrashTallyTest, StandsStillFromTheFinishOn) {
    ts.frame();
    gm().scoreUdary = 20;
    ts.frame();
    gm().finish = true;  // the finish flow sets it inside a frame
    gm().scoreUdary = 50;
    ts.frame();
    gm().scorePerelomy = 9;
    ts.frames(3);
    EXPECT_TRUE(tally->items().finished);
    EXPECT_EQ(tally->items().hitPoints, 20);
    EXPECT_EQ(tally->items().crashScore, 20);
    EXPECT_EQ(tally->items().crashScore, gm().curentScore);
    EXPECT_EQ(tally->items().fractures, 0);
    EXPECT_EQ(tally->moments().size(), 2u);
}

TEST_F(CrashTallyTest, ARunWithoutACrashHasNoMoments) {
    ts.frames(30);
    EXPECT_TRUE(tally->moments().empty());
    EXPECT_EQ(tally->items().bestMomentFrame, -1);
    EXPECT_EQ(tally->items().firstFractureFrame, -1);
    EXPECT_EQ(tally->items().biggestHitFrame, -1);
    EXPECT_EQ(tally->frames(), 30u);
}

// The score table's chart sets its labels only when the items change; it must still follow every change.
TEST_F(CrashTallyTest, TheChartFollowsEachChangeOfTheItems) {
    auto* chart = ts.object("Chart")->add<CrashChart>();
    std::vector<TextLabel*> counts;
    std::vector<Image*> bars;
    for (int i = 0; i < 4; ++i) {
        counts.push_back(ts.object(("Count" + std::to_string(i)).c_str())->add<TextLabel>());
        bars.push_back(ts.object(("Bar" + std::to_string(i)).c_str())->add<Image>());
        chart->_counts.push_back(counts.back());
        chart->_bars.push_back(bars.back());
    }
    chart->_best = ts.object("Best")->add<TextLabel>();
    ts.frame();
    EXPECT_EQ(counts[0]->text, "\u00d70");
    EXPECT_EQ(chart->_best->text, "");

    gm().scoreUdary += 10;
    ts.frames(3);
    EXPECT_EQ(counts[0]->text, "\u00d71");
    EXPECT_FLOAT_EQ(bars[0]->fillAmount, 1.0f);
    EXPECT_NE(chart->_best->text.find("+10"), std::string::npos) << chart->_best->text;

    gm().scoreUdary += 5;
    gm().scorePerelomy += 20;
    ts.frames(3);
    EXPECT_EQ(counts[0]->text, "\u00d72");
    EXPECT_EQ(counts[1]->text, "\u00d71");
    EXPECT_FLOAT_EQ(bars[0]->fillAmount, 15.0f / 20.0f);
    EXPECT_FLOAT_EQ(bars[1]->fillAmount, 1.0f);
    EXPECT_NE(chart->_best->text.find("+25"), std::string::npos) << chart->_best->text;
}

}  // namespace
}  // namespace wl::test
