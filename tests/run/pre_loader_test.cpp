#include "run/pre_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "run/i_game_manager.h"
#include "support/test_scene.h"
#include "run/pref_keys.h"

namespace wl::test {
namespace {

namespace fs = std::filesystem;

// Each launch is a new process in the game: a fresh store reading the same folder, a fresh scene.
class PreLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir =
            fs::temp_directory_path() /
            ("wl_preloader_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Launch {
        int zapusk;      // saved, as read back from disk after the launch
        int field;       // the component's own copy
        int startBlood;  // "Blood" as the launch counter left it
        int blood;       // "Blood" on disk after the launch
    };
    // One start of the game with the launch counter in its scene; `between` runs after the frame.
    Launch launch(const std::function<void(TestScene&)>& between = {}) {
        TestScene ts;
        ts.services.prefs = std::make_unique<Prefs>(dir.string(), &ts.services.log, keys::table);
        auto* pl = ts.scene->createObject("PreLoader")->add<PreLoader>();
        ts.frame();
        const int startBlood = ts.services.prefs->find(keys::blood).value_or(-99);
        if (between) {
            between(ts);
            ts.frame();  // its writes go out at the end of the frame
        }
        Prefs reread(dir.string(), nullptr, keys::table);  // what reached the disk
        return Launch{reread.find(keys::zapusk).value_or(-99), pl->zapusk, startBlood, reread.find(keys::blood).value_or(-99)};
    }
    fs::path dir;
};

TEST_F(PreLoaderTest, FirstStartIsBloodFreeSecondSwitchesBloodOnThirdLeavesIt) {
    Launch first = launch();
    EXPECT_EQ(first.zapusk, 0);
    EXPECT_EQ(first.field, 0);
    EXPECT_EQ(first.blood, 0);

    // The player switches blood off during the second start; the third must not undo that.
    Launch second = launch([](TestScene& ts) { ts.services.prefs->set(keys::blood, 0); });
    EXPECT_EQ(second.zapusk, 1);
    EXPECT_EQ(second.field, 1);
    EXPECT_EQ(second.startBlood, 1);
    Launch third = launch();
    EXPECT_EQ(third.zapusk, 2);
    EXPECT_EQ(third.field, 2);
    EXPECT_EQ(third.startBlood, 0);
    EXPECT_EQ(third.blood, 0);
}

TEST_F(PreLoaderTest, SecondStartOverridesTheChoiceOfTheFirst) {
    launch([](TestScene& ts) { ts.services.prefs->set(keys::blood, 0); });
    Launch second = launch();
    EXPECT_EQ(second.zapusk, 1);
    EXPECT_EQ(second.blood, 1);
}

TEST_F(PreLoaderTest, AfterClearSaveTheNextStartCountsAsTheFirst) {
    launch();
    launch();
    launch([](TestScene& ts) {
        auto* gm = ts.scene->createObject("GameManager")->add<IGameManager>();
        ts.frame();
        gm->ClearSave();
    });
    Launch again = launch();
    EXPECT_EQ(again.zapusk, 0);
    EXPECT_EQ(again.blood, 0);
    EXPECT_EQ(launch().blood, 1);
}

}  // namespace
}  // namespace wl::test
