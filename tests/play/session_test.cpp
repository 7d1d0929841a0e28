// A player's first evening from a fresh store, by clicks on the controls where they are drawn: the
// start scene goes on to the menu, the first level is played to the finish, back in the menu the
// second level is bought with the total, then played to the finish; the saved keys are listed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/ui/text_label.h"
#include "play/play_support.h"
#include "run/game_controller.h"
#include "run/i_game_manager.h"
#include "run/pref_keys.h"
#include "run/transport_manager.h"
#include "vehicles/car_controller.h"

namespace wl::play {
namespace {

// The interface in English, whatever the machine running the tests speaks.
void english() {
    setenv("LC_ALL", "en_US.UTF-8", 1);
    setenv("LANGUAGE", "en", 1);
}

// What the first evening leaves in the store, by key; `total` is the one value the runs decide.
std::map<std::string, std::string> expectedKeys(int32_t total) {
    return {{"Blood", "0"},      {"SLanguageL", "EN"},  {"curLevel", "1"},     {"curPlayer", "0"},
            {"curPose", "0"},    {"level2", "1"},       {"open_icon", "1"},    {"sliderSlowMo", "1.7"},
            {"totalScore", std::to_string(total)},      {"zapusk", "0"}};
}

class Session : public ::testing::Test {
  protected:
    void SetUp() override { english(); }
    int scene() { return game.scene().buildIndex(); }
    // Frames behind the closing vignette until the scene changes (at most a second).
    bool leaveFor(int index) {
        for (int i = 0; i < 60 && scene() != index; ++i) game.frame();
        return scene() == index;
    }
    // Gas held until the finish, at most `seconds`; as a player does, Turn pressed once the vehicle
    // has stood still for two seconds (an empty car left standing on its tail short of the line).
    bool driveToTheFinish(float seconds) {
        float lastX = -1e9f;
        int still = 0;
        for (int i = 0; i < int(seconds * 60); ++i) {
            const bool turn = still >= 120;
            game.frame(turn ? std::initializer_list<std::string_view>{"Jump", "Turn"}
                            : std::initializer_list<std::string_view>{"Jump"});
            if (turn) still = 0;
            if (game.scene().find<IGameManager>()->finish) return true;
            SceneObject* car = game.scene().find<TransportManager>()->curCar.get();
            const float x = car ? car->getInChildren<carController>()->object().position().x : 0;
            still = std::fabs(x - lastX) < 0.01f ? still + 1 : 0;
            lastX = x;
        }
        return false;
    }
    int32_t total() { return game.scene().find<GameController>()->totalScore; }
    PlayApp game;
};

TEST_F(Session, FromAFreshStoreTheFirstLevelPaysForTheSecond) {
    ASSERT_TRUE(game.start(0));
    ASSERT_TRUE(leaveFor(1)) << "the start scene goes on to the menu";
    game.frames(3);
    EXPECT_TRUE(game.scene().findPath("Menu/Levels/Level1/Lock")->activeInHierarchy());

    ASSERT_TRUE(game.tap("Menu/Levels/Level0"));
    ASSERT_TRUE(leaveFor(2));
    EXPECT_EQ(game.scene().find<IGameManager>()->curLevel, 0);
    ASSERT_TRUE(driveToTheFinish(40)) << "the first level is finished holding gas";
    game.frame();
    const int32_t first = total();
    EXPECT_EQ(game.prefs().get(keys::totalScore), first);
    ASSERT_GE(first, 75) << "a first run pays for the second level";

    ASSERT_TRUE(game.tap("HUD/ScoreTable/Menu"));
    ASSERT_TRUE(leaveFor(1));
    game.frames(3);
    // The locked level takes no click but its lock's; the lock opens the dialog with its price.
    ASSERT_TRUE(game.tap("Menu/Levels/Level1/Lock"));
    ASSERT_TRUE(game.scene().findPath("Menu/BuyDialog")->activeInHierarchy());
    EXPECT_EQ(game.scene().findPath("Menu/BuyDialog/Box/Price")->get<TextLabel>()->text, "75");
    ASSERT_TRUE(game.tap("Menu/BuyDialog/Box/Ok"));
    EXPECT_EQ(game.prefs().get(keys::totalScore), first - 75);
    EXPECT_EQ(total(), first - 75);
    game.frame();
    EXPECT_FALSE(game.scene().findPath("Menu/BuyDialog")->activeInHierarchy());
    EXPECT_FALSE(game.scene().findPath("Menu/Levels/Level1/Lock")->activeInHierarchy());

    ASSERT_TRUE(game.tap("Menu/Levels/Level1"));
    ASSERT_TRUE(leaveFor(2));
    auto* gm = game.scene().find<IGameManager>();
    EXPECT_EQ(gm->curLevel, 1);
    ASSERT_TRUE(driveToTheFinish(60)) << "the second level is finished holding gas";
    game.frame();
    const int32_t second = gm->curentScore;
    EXPECT_EQ(total(), first - 75 + second);

    std::map<std::string, std::string> saved;
    for (auto& e : game.prefs().entries()) saved[e.key] = e.value;
    EXPECT_EQ(saved, expectedKeys(first - 75 + second));
}

// The same evening through the executable, clicked with --click. On the second level the car, its
// rider lost, is left standing on its tail short of the line by 70 s; Turn sets it back on its
// wheels, as a player would.
TEST(SessionByClicks, TheExecutableLeavesTheSameKeys) {
    english();
    const std::string dir = tempDir("session");
    const std::string cmd = std::string(WRECKLINE_GAME_EXE) + " --headless --scene 0 --seconds 80 --prefs " + dir +
                            " --click Menu/Levels/Level0@1 --hold Jump@1.5-30 --click HUD/ScoreTable/Menu@31"
                            " --click Menu/Levels/Level1/Lock@32 --click Menu/BuyDialog/Box/Ok@32.5"
                            " --click Menu/Levels/Level1@33 --hold Jump@33.5-80 --press Turn@70 --report json 2>/dev/null";
    const RunResult run = runCommand(cmd);
    EXPECT_EQ(run.code, 0);
    const std::string& out = run.out;
    const auto report = nlohmann::json::parse(out.substr(out.rfind("{\"scene\"")), nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << out;
    EXPECT_EQ(report["scene"], 2);
    EXPECT_EQ(report["curLevel"], 1);
    EXPECT_TRUE(report["finish"].get<bool>()) << out;
    std::ifstream in(dir + "/prefs.json");
    const auto store = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(store.is_discarded());
    std::map<std::string, std::string> saved;
    for (auto& [k, v] : store["values"].items()) {
        const auto& value = v.begin().value();  // {"int": 1}: the one member's value
        saved[k] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    const int32_t total = report["totalScore"];
    EXPECT_GE(total, report["curentScore"].get<int32_t>());
    EXPECT_EQ(saved, expectedKeys(total));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wl::play
