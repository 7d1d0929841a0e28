// The level scene and the menus as shipped: every button where it is drawn does what its label says.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/panel.h"
#include "engine/ui/text_label.h"
#include "menus/control_hints.h"
#include "play/play_support.h"
#include "run/finish_flow.h"
#include "run/game_controller.h"
#include "run/i_game_manager.h"
#include "run/level_manager.h"
#include "run/player_pose.h"
#include "run/transport_manager.h"
#include "run/pref_keys.h"

namespace wl::play {
namespace {

// These tests load the level scene or the menu, press controls by their scene paths, and check the
// objects, preferences and services that should have changed. Level tests go through load, which
// stores the level and vehicle before the scene starts and then caches the scene's managers. Those
// pointers belong to that one scene, so a test that leaves it looks its objects up again. Several
// checks wait a frame or more after a tap, since scene changes and some effects arrive only then.
class LevelScene : public ::testing::Test {
  protected:
    void load(int level = 0, int vehicle = 0) {
        game.prefs().set(keys::curLevel, level);
        game.prefs().set(keys::curPlayer, vehicle);
        ASSERT_TRUE(game.start(2));
        game.frame();
        gm = game.scene().find<IGameManager>();
        tm = game.scene().find<TransportManager>();
        lm = game.scene().find<LevelManager>();
        ASSERT_TRUE(gm && tm && lm);
    }
    // False both when nothing lies at the path and when the object, or a parent of it, is
    // inactive.
    bool shown(const std::string& path) {
        SceneObject* o = game.scene().findPath(path);
        return o && o->activeInHierarchy();
    }
    // Looked up afresh on each call, so it follows curCar if the vehicle is replaced.
    PlayerPose* pose() { return tm->curCar ? tm->curCar->getInChildren<PlayerPose>() : nullptr; }

    PlayApp game;
    IGameManager* gm = nullptr;
    TransportManager* tm = nullptr;
    LevelManager* lm = nullptr;
};

TEST_F(LevelScene, ShipsThreeLevelsAndThreeVehiclesAndBuildsTheSavedOnes) {
    load(1, 1);
    EXPECT_GE(lm->levels.size(), 3u);
    EXPECT_GE(tm->transport.size(), 3u);
    ASSERT_TRUE(lm->_level);
    EXPECT_EQ(lm->_level->name(), "Quarry");
    ASSERT_TRUE(tm->curCar);
    EXPECT_EQ(tm->curCar->tag(), "Vechicle");
    EXPECT_EQ(gm->curTransport, 1);
    EXPECT_EQ(gm->curLevel, 1);
}

TEST_F(LevelScene, EachVehicleButtonOfThePreRunPanelChoosesItsVehicle) {
    // Vehicles past the first are bought before they can be chosen.
    for (int i = 2; i <= 6; ++i) game.prefs().set(keys::bought("vehicle" + std::to_string(i)), 1);
    // Purchase names count from 1 and buttons from 0: "vehicle2" unlocks the button Vehicle1, and
    // "vehicle6" unlocks Vehicle5.
    load();
    ASSERT_TRUE(shown("HUD/BtnPanel"));
    const int n = int(tm->transport.size());
    ASSERT_GE(n, 3);
    // Vehicle 0 is already chosen after load, so going down from the last makes every tap a real
    // change, including the final one back to 0.
    for (int i = n - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(game.tap("HUD/BtnPanel/Vehicles/Vehicle" + std::to_string(i)));
        game.frame();
        EXPECT_EQ(tm->curPlayer, i);
        EXPECT_EQ(gm->curTransport, i);
        // The fallback of -1 tells a pose stored as 0 from one that was never stored.
        EXPECT_EQ(game.prefs().find(keys::curPose).value_or(-1), 0);
        EXPECT_EQ(game.scene().findAll<TransportManager>().size(), 1u);
    }
}

TEST_F(LevelScene, PoseButtonsCycleThroughThePosesOfTheVehicle) {
    load();
    ASSERT_TRUE(pose());
    const int poses = int(pose()->_pose.size());
    ASSERT_GE(poses, 3) << "every vehicle offers at least three poses";
    ASSERT_TRUE(game.tap("HUD/BtnPanel/Pose/PoseNext"));
    EXPECT_EQ(game.prefs().get(keys::curPose), 1);
    ASSERT_TRUE(game.tap("HUD/BtnPanel/Pose/PoseBack"));
    ASSERT_TRUE(game.tap("HUD/BtnPanel/Pose/PoseBack"));
    // The index wraps below zero: with three poses the taps give 1, then 0, then 2.
    EXPECT_EQ(game.prefs().get(keys::curPose), poses - 1);
    game.frame();
    ASSERT_TRUE(pose());
    EXPECT_EQ(pose()->curPose, poses - 1);
    // Only the pose chosen is shown.
    int visible = 0;
    for (auto& p : pose()->_pose) visible += p && p->activeSelf();
    EXPECT_EQ(visible, 1);
}

TEST_F(LevelScene, GasOnTheScreenStartsTheRunAndSwapsThePanelForTurn) {
    load();
    EXPECT_FALSE(shown("HUD/BtnTurn"));
    Vec2 gas;
    ASSERT_TRUE(game.touchPoint("HUD/BtnGas", gas));
    // One finger, id 1, begins on the first frame and stays down for the other 29, half a second
    // of held gas.
    for (int i = 0; i < 30; ++i)
        game.frame({}, {Touch{1, gas, i ? Touch::Phase::Stationary : Touch::Phase::Began}});
    EXPECT_TRUE(gm->play);
    EXPECT_TRUE(shown("HUD/BtnTurn"));
    EXPECT_FALSE(shown("HUD/BtnPanel"));
}

TEST_F(LevelScene, PauseFreezesTimeUntilResumedWithAClickEachWay) {
    load();
    auto* audio = game.scene().findPath("HUD")->get<AudioSource>();
    ASSERT_TRUE(audio);
    // Clicks are compared with this starting count, so sounds played earlier do not matter.
    const uint32_t clicks = audio->oneShots();
    ASSERT_TRUE(game.tap("HUD/BtnPause"));
    EXPECT_EQ(audio->oneShots(), clicks + 1);
    EXPECT_EQ(audio->lastOneShot().name, "click");
    EXPECT_TRUE(shown("HUD/PausePanel"));
    EXPECT_TRUE(gm->_pause);
    // The game manager and the game controller each carry a pause flag, and both must be set.
    EXPECT_TRUE(game.scene().find<GameController>()->_pause);
    // The time scale is read only after another frame has run, here and again after Resume.
    game.frame();
    EXPECT_EQ(game.app->services().time.timeScale, 0.0f);
    ASSERT_TRUE(game.tap("HUD/PausePanel/Box/Resume"));
    EXPECT_EQ(audio->oneShots(), clicks + 2);
    game.frame();
    EXPECT_FALSE(shown("HUD/PausePanel"));
    EXPECT_FALSE(gm->_pause);
    EXPECT_EQ(game.app->services().time.timeScale, 1.0f);
}

TEST_F(LevelScene, PausePanelMenuLeavesWithTimeRunningAgain) {
    load();
    ASSERT_TRUE(game.tap("HUD/BtnPause"));
    ASSERT_TRUE(game.tap("HUD/PausePanel/Box/Menu"));
    game.frames(12);  // behind the closing vignette
    EXPECT_EQ(game.scene().buildIndex(), 1);
    // The time scale belongs to the app's services and not to the scene, so a pause left in place
    // would freeze the menu too.
    EXPECT_EQ(game.app->services().time.timeScale, 1.0f);
}

struct TableButton {
    const char* path;
    int scene;
};

// LevelScene already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ScoreTableButton : public LevelScene, public ::testing::WithParamInterface<TableButton> {};

TEST_P(ScoreTableButton, AfterTheFinishLeadsToItsScene) {
    load();
    // With only this score set, the crash score on the table and the saved total must both come to
    // 40.
    gm->scoreUdary = 40;
    game.frames(2);
    ASSERT_FALSE(shown("HUD/ScoreTable"));
    ASSERT_TRUE(runFinish(game.scene()));
    game.frame();
    ASSERT_TRUE(shown("HUD/ScoreTable"));
    EXPECT_EQ(game.scene().findPath("HUD/ScoreTable/CrashScore")->get<TextLabel>()->text, "40");
    EXPECT_EQ(game.prefs().get(keys::totalScore), 40);
    // The table is the only control now: a tap on the pause button beside it reaches nothing.
    ASSERT_TRUE(game.tap("HUD/BtnPause"));
    EXPECT_FALSE(shown("HUD/PausePanel"));
    // gm is a plain pointer and would dangle once the scene is replaced, whereas the Ref turns
    // false when its object is destroyed.
    Ref<IGameManager> before = gm;
    ASSERT_TRUE(game.tap(GetParam().path));
    game.frames(12);  // behind the closing vignette
    EXPECT_EQ(game.scene().buildIndex(), GetParam().scene);
    EXPECT_FALSE(before) << "the old scene is gone";
    // Only Restart comes back to a level: its run score starts again from 0, while the new
    // controller picks up the saved total of 40.
    if (GetParam().scene == 2) {
        EXPECT_EQ(game.scene().find<IGameManager>()->curentScore, 0);
        EXPECT_EQ(game.scene().find<GameController>()->totalScore, 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, ScoreTableButton,
                         ::testing::Values(TableButton{"HUD/ScoreTable/Restart", 2},
                                           TableButton{"HUD/ScoreTable/Menu", 1}));

TEST_F(LevelScene, TheFirstLevelShowsItsControlHintsUntilAFewSecondsIntoTheRun) {
    load(0);
    ASSERT_TRUE(game.scene().findByName("Hints"));
    EXPECT_TRUE(game.scene().findByName("Hints")->activeInHierarchy());
    // Five seconds of gas must leave the hints up and three more must remove them, so they have to
    // go between the fifth and the eighth second.
    game.frames(60 * 5, {"Jump"});
    EXPECT_TRUE(game.scene().findByName("Hints"));
    game.frames(60 * 3, {"Jump"});
    auto* hints = game.scene().findByName("Hints");
    EXPECT_FALSE(hints) << (hints ? hints->get<ControlHints>()->shownFor()
                                  : 0);  // inactive objects are not found
}

class Menus : public ::testing::Test {
  protected:
    PlayApp game;
};

TEST_F(Menus, TheStartSceneGoesOnToTheMenuAfterCountingTheLaunch) {
    ASSERT_TRUE(game.start(0));
    game.frames(2);
    EXPECT_EQ(game.scene().buildIndex(), 1);
    // Only the presence of the key is checked, not the count it holds.
    EXPECT_TRUE(game.prefs().has(keys::zapusk));
}

class MenuLevelButton : public Menus, public ::testing::WithParamInterface<int> {};

TEST_P(MenuLevelButton, StartsItsLevel) {
    const int level = GetParam();
    game.prefs().set(keys::totalScore, 1234);
    // As with vehicles, purchase names are one ahead of the buttons: "level2" unlocks Level1. The
    // first level needs no purchase.
    for (int i = 2; i <= 9; ++i) game.prefs().set(keys::bought("level" + std::to_string(i)), 1);
    ASSERT_TRUE(game.start(1));
    game.frame();
    // The total is shown with a space between the thousands, so 1234 reads "1 234".
    EXPECT_EQ(game.scene().findPath("Menu/Total/Value")->get<TextLabel>()->text, "1 234");
    ASSERT_TRUE(game.tap("Menu/Levels/Level" + std::to_string(level)));
    game.frames(12);  // behind the closing vignette
    ASSERT_EQ(game.scene().buildIndex(), 2);
    EXPECT_EQ(game.prefs().find(keys::curLevel).value_or(-1), level);
    auto* lm = game.scene().find<LevelManager>();
    ASSERT_TRUE(lm && lm->_level);
    EXPECT_EQ(lm->curLevel, level);
}

// Every purchasable level is unlocked in the test, but only the first three buttons are pressed.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, MenuLevelButton, ::testing::Values(0, 1, 2));

TEST_F(Menus, ExitQuits) {
    ASSERT_TRUE(game.start(1));
    game.frame();
    EXPECT_FALSE(game.app->quit());
    // Quitting asks first.
    ASSERT_TRUE(game.tap("Menu/Exit"));
    EXPECT_FALSE(game.app->quit());
    ASSERT_TRUE(game.tap("Menu/ExitDialog/Box/No"));
    EXPECT_FALSE(game.app->quit());
    // The dialog has to open a second time after "No" before "Yes" can be pressed.
    ASSERT_TRUE(game.tap("Menu/Exit"));
    ASSERT_TRUE(game.tap("Menu/ExitDialog/Box/Yes"));
    EXPECT_TRUE(game.app->quit());
}

}  // namespace
}  // namespace wl::play

namespace wl::play {
namespace {

// The builder as shipped on the Foundry: the tutorial's strip and hand come with the run, the first
// touch of the world drops a figure there and ends the tutorial for good, and its kind buttons appear.
TEST(ShippedBuilder, TheFirstTouchOfTheWorldDropsAFigureAndEndsTheTutorial) {
    PlayApp game;
    game.prefs().set(keys::curLevel, 3);
    ASSERT_TRUE(game.start(2));
    auto shown = [&](const char* path) {
        SceneObject* o = game.scene().findPath(path);
        return o && o->activeInHierarchy();
    };
    // Half a second of gas gets the run going, and Jump stays held through the touch frames below
    // so that the gas is never released.
    game.frames(30, {"Jump"});
    ASSERT_TRUE(shown("HUD/Builder/HelperText"));
    ASSERT_TRUE(shown("Hand"));
    EXPECT_FALSE(shown("HUD/Builder/Panel/Kinds")) << "hidden while the hand is up";
    auto figures = [&] {
        size_t n = 0;
        // Only root objects are counted, and one already marked for removal is left out so that it
        // cannot hide or fake a new figure.
        for (SceneObject* r : game.scene().roots()) n += r->name() == "Tumbler" && !r->removing();  // the first kind
        return n;
    };
    const size_t before = figures();
    // Sky above the middle of the road: no control lies there.
    const Vec2 at{PlayApp::kWidth * 0.55f, PlayApp::kHeight * 0.7f};
    // The touch begins in one frame and ends in the next, a short tap by a finger with its own id.
    game.frame({"Jump"}, {Touch{4, at, Touch::Phase::Began}});
    game.frame({"Jump"}, {Touch{4, at, Touch::Phase::Ended}});
    EXPECT_EQ(figures(), before + 1) << "a figure where the world was touched";
    EXPECT_FALSE(shown("HUD/Builder/HelperText"));
    EXPECT_FALSE(shown("Hand"));
    EXPECT_TRUE(shown("HUD/Builder/Panel/Kinds"));
    // The stored flag is what keeps the tutorial finished for later runs.
    EXPECT_EQ(game.prefs().get(keys::helper), 1);
}

}  // namespace
}  // namespace wl::play
