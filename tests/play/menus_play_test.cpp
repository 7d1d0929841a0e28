// The menus as shipped, by clicks and keys where the player meets them: Escape through the layers,
// a vehicle and a skin bought in the level scene, the reset question, the settings acting at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/virtual_button.h"
#include "platform/desktop_ad_host.h"
#include "play/play_support.h"
#include "ragdoll/body.h"
#include "ragdoll/player_settings.h"
#include "run/game_controller.h"
#include "run/i_game_manager.h"
#include "run/pref_keys.h"
#include "run/transport_manager.h"
#include "vehicles/car_controller.h"

namespace wl::play {
namespace {

class ShippedMenus : public ::testing::Test {
  protected:
    bool shown(const std::string& path) {
        SceneObject* o = game.scene().findPath(path);
        return o && o->activeInHierarchy();
    }
    void escape() {
        game.app->frame(FrameInput{.dt = kDt, .escape = true});
        game.frame();
    }
    bool leaveFor(int index) {
        for (int i = 0; i < 60 && game.scene().buildIndex() != index; ++i) game.frame();
        return game.scene().buildIndex() == index;
    }
    void level(int l = 0) {
        game.prefs().set(keys::curLevel, l);
        ASSERT_TRUE(game.start(2));
        game.frames(2);
    }
    PlayApp game;
};

TEST_F(ShippedMenus, EscapeInALevelPausesClosesTheTopmostLayerFirstAndResumes) {
    level();
    auto* gm = game.scene().find<IGameManager>();
    escape();
    EXPECT_TRUE(shown("HUD/PausePanel"));
    EXPECT_TRUE(gm->_pause);
    ASSERT_TRUE(game.tap("HUD/PausePanel/Box/Settings"));
    EXPECT_TRUE(shown("HUD/SettingsPanel"));
    escape();  // the settings go first, the pause panel stays
    EXPECT_FALSE(shown("HUD/SettingsPanel"));
    EXPECT_TRUE(shown("HUD/PausePanel"));
    escape();
    EXPECT_FALSE(shown("HUD/PausePanel"));
    EXPECT_FALSE(gm->_pause);
    EXPECT_EQ(game.app->services().time.timeScale, 1.0f);
}

TEST_F(ShippedMenus, EscapeInTheMenuAsksBeforeQuittingAndClosesTheQuestion) {
    ASSERT_TRUE(game.start(1));
    game.frames(2);
    escape();
    EXPECT_TRUE(shown("Menu/ExitDialog"));
    escape();
    EXPECT_FALSE(shown("Menu/ExitDialog"));
    EXPECT_FALSE(game.app->quit());
    ASSERT_TRUE(game.tap("Menu/Settings"));
    escape();
    EXPECT_FALSE(shown("Menu/SettingsPanel"));
}

// The window's advertisement placeholders lie over everything: Escape closes them before any layer
// of the game's, and what lay below is then usable.
class DesktopPlaceholders : public ShippedMenus {
  protected:
    DesktopPlaceholders() { game = PlayApp({}, 1, "desktop"); }
    void SetUp() override {
        host = dynamic_cast<DesktopAdHost*>(game.app->platform().adHost.get());
        ASSERT_NE(host, nullptr);
    }
    Scene& kept() { return game.app->scenes().persistent(); }
    DesktopAdHost* host = nullptr;
};

TEST_F(DesktopPlaceholders, TheFinishInterstitialClosesByEscapeOrClickAndLeavesTheScoreTableUsable) {
    for (bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "click");
        level();
        game.frames(10, {"Jump"});
        game.scene().find<carController>()->Finish();
        game.frame();
        ASSERT_TRUE(host->showing("interstitial"));
        ASSERT_TRUE(shown("HUD/ScoreTable"));
        if (byEscape) escape();
        else ASSERT_TRUE(game.tap("DesktopAdHost/Sheet/Card/ButtonA", &kept()));
        EXPECT_FALSE(host->showing("interstitial"));
        EXPECT_TRUE(shown("HUD/ScoreTable")) << "the closing Escape went no further";
        EXPECT_EQ(game.scene().buildIndex(), 2);
        Ref<IGameManager> finished = game.scene().find<IGameManager>();
        ASSERT_TRUE(game.tap("HUD/ScoreTable/Restart"));
        game.frames(40);
        EXPECT_FALSE(finished) << "Again reloads the level";
        ASSERT_EQ(game.scene().buildIndex(), 2);
        EXPECT_FALSE(game.scene().find<IGameManager>()->finish);
    }
}

TEST_F(DesktopPlaceholders, EscapeClosesARewardedVideoUnpaidAndTheRewardQuestionBeforeTheMenusOwnLayers) {
    game.prefs().set(keys::totalScore, 1000);
    ASSERT_TRUE(game.start(1));
    game.frames(2);
    ASSERT_TRUE(game.tap("Offers/Rewarded"));
    ASSERT_TRUE(game.tap("ADManager/CustomCanvas/Panel/RewardDialog/Button_Yes", &kept()));
    ASSERT_TRUE(host->showing("rewarded"));
    escape();
    EXPECT_FALSE(host->showing("rewarded"));
    EXPECT_FALSE(shown("Menu/ExitDialog"));
    game.frames(60 * int(DesktopAdHost::kVideoSeconds + 1));
    EXPECT_EQ(game.prefs().get(keys::totalScore), 1000) << "a video closed early pays nothing";
    escape();
    EXPECT_TRUE(shown("Menu/ExitDialog")) << "with nothing of the host's up, the menu's own Escape";
    escape();

    // The reward question is the ad manager's own dialog: Escape answers it "No, thanks" (whose
    // interstitial then goes first), before the menu's own layers.
    ASSERT_TRUE(game.tap("Offers/Rewarded"));
    SceneObject* question = kept().findPath("ADManager/CustomCanvas/Panel/RewardDialog");
    ASSERT_TRUE(question && question->activeSelf());
    escape();
    EXPECT_FALSE(question->activeSelf());
    EXPECT_TRUE(host->showing("interstitial"));
    escape();
    EXPECT_FALSE(host->showing("interstitial"));
    EXPECT_FALSE(shown("Menu/ExitDialog"));
    EXPECT_EQ(game.prefs().get(keys::totalScore), 1000);
}

TEST_F(ShippedMenus, AVehicleIsBoughtInThePreRunPanelAndChosenAtOnce) {
    game.prefs().set(keys::totalScore, 200);
    level();
    auto* tm = game.scene().find<TransportManager>();
    ASSERT_TRUE(game.tap("HUD/BtnPanel/Vehicles/Vehicle2"));  // its lock lies over it
    game.frame();
    EXPECT_EQ(tm->curPlayer, 0) << "a locked vehicle cannot be chosen";
    EXPECT_FALSE(shown("HUD/BuyDialog")) << "nor bought above the total";
    ASSERT_TRUE(shown("HUD/BtnPanel/Badge"));  // the bicycle (150) is within reach
    ASSERT_TRUE(game.tap("HUD/BtnPanel/Vehicles/Vehicle1/Lock"));
    ASSERT_TRUE(game.tap("HUD/BuyDialog/Box/Ok"));
    EXPECT_EQ(game.prefs().get(keys::totalScore), 50);
    EXPECT_EQ(game.prefs().get(keys::bought("vehicle2")), 1);
    EXPECT_FALSE(shown("HUD/BtnPanel/Badge")) << "the vehicle badge counts again at once";
    game.frame();
    ASSERT_TRUE(game.tap("HUD/BtnPanel/Vehicles/Vehicle1"));
    game.frame();
    EXPECT_EQ(tm->curPlayer, 1);
}

TEST_F(ShippedMenus, ABoughtSkinIsWornAfterTheReloadAndStaysForTheNextStart) {
    game.prefs().set(keys::totalScore, 1000);
    level();
    ASSERT_TRUE(game.tap("HUD/BtnPanel/Skins"));
    ASSERT_TRUE(shown("HUD/SkinsDialog"));
    ASSERT_TRUE(game.tap("HUD/SkinsDialog/Box/Skin3/Lock"));
    ASSERT_TRUE(game.tap("HUD/BuyDialog/Box/Ok"));
    EXPECT_EQ(game.prefs().get(keys::totalScore), 500);
    ASSERT_TRUE(game.tap("HUD/SkinsDialog/Box/Skin3"));
    EXPECT_EQ(game.prefs().get(keys::skin), 3);
    Ref<IGameManager> before = game.scene().find<IGameManager>();
    game.frames(30);
    EXPECT_FALSE(before) << "the level reloads behind the vignette";
    auto* ps = game.scene().find<PlayerSettings>();
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->_skin, 3);
    auto* car = game.scene().find<TransportManager>()->curCar.get();
    ASSERT_TRUE(car);
    bool dressed = false;
    car->visit([&](SceneObject& o) {
        if (auto* b = o.get<Body>(); b && o.activeInHierarchy() && b->kind() == PartKind::Head)
            dressed = dressed || !o.children().empty();
    });
    EXPECT_TRUE(dressed) << "the rider's head wears the skin's accessory";
}

TEST_F(ShippedMenus, ResetAsksThenWipesTheStoreAndOpensTheMenuAfresh) {
    game.prefs().set(keys::totalScore, 700);
    game.prefs().set(keys::bought("level2"), 1);
    ASSERT_TRUE(game.start(1));
    game.frames(2);
    ASSERT_TRUE(game.tap("Menu/Reset"));
    ASSERT_TRUE(game.tap("Menu/ResetDialog/Box/No"));
    EXPECT_EQ(game.prefs().get(keys::totalScore), 700);
    ASSERT_TRUE(game.tap("Menu/Reset"));
    ASSERT_TRUE(game.tap("Menu/ResetDialog/Box/Yes"));
    EXPECT_FALSE(game.prefs().has(keys::totalScore));
    EXPECT_FALSE(game.prefs().has(keys::bought("level2")));
    game.frames(30);
    EXPECT_TRUE(shown("Menu/Levels/Level1/Lock"));
}

TEST_F(ShippedMenus, BloodAndSoundActAtOnceFromTheSettings) {
    level();
    ASSERT_TRUE(game.tap("HUD/BtnPause"));
    ASSERT_TRUE(game.tap("HUD/PausePanel/Box/Settings"));
    auto* gc = game.scene().find<GameController>();
    const bool before = gc->onBlood;
    ASSERT_TRUE(game.tap("HUD/SettingsPanel/Box/Blood"));
    EXPECT_EQ(gc->onBlood, !before);
    EXPECT_EQ(game.prefs().get(keys::blood), before ? 0 : 1);
    ASSERT_TRUE(game.tap("HUD/SettingsPanel/Box/Sound"));
    EXPECT_EQ(game.app->services().audio.masterVolume, 0.0f);
    EXPECT_EQ(game.prefs().get(keys::sound), 1);
}

}  // namespace
}  // namespace wl::play

namespace wl::play {
namespace {

// The show behind the menu runs on by itself: tractors are replaced one at a time, the truck comes
// round again, and nothing piles up.
TEST(MenuShow, RunsOnWithOneTractorAtATimeAndReplacesIt) {
    PlayApp game;
    ASSERT_TRUE(game.start(1));
    int most = 0, replaced = 0;
    Ref<SceneObject> tractor;
    bool seen = false, truckSeen = false;  // truckSeen: a fresh truck (the first one has its own name)
    for (int f = 0; f < 60 * 90; ++f) {
        game.frame();
        int tractors = 0;
        SceneObject* current = nullptr;
        for (SceneObject* r : game.scene().roots())
            if (r->name() == "Tractor" && !r->removing()) ++tractors, current = r;
        most = std::max(most, tractors);
        for (SceneObject* r : game.scene().roots()) truckSeen = truckSeen || r->name() == "ShowTruck";
        // The one seen before is gone (or another stands there): a fresh tractor took its place.
        if (current && seen && current != tractor.get()) ++replaced;
        if (current) tractor = current, seen = true;
        if (game.scene().roots().size() > 80) FAIL() << "objects pile up: " << game.scene().roots().size();
    }
    EXPECT_EQ(most, 1);
    EXPECT_GE(replaced, 1) << "in a minute and a half the tractor reaches its zone or tips over";
    EXPECT_TRUE(truckSeen) << "the truck reaches its zone and a fresh one drives in";
}

}  // namespace
}  // namespace wl::play

namespace wl::play {
namespace {

TEST(ShippedButtons, GiveUnderTheFingerAndComeBackWhenLifted) {
    PlayApp game;
    ASSERT_TRUE(game.start(1));
    game.frames(2);
    Vec2 at;
    ASSERT_TRUE(game.touchPoint("Menu/Settings", at));
    SceneObject* b = game.scene().findPath("Menu/Settings");
    game.frame({}, {Touch{3, at, Touch::Phase::Began}});
    EXPECT_FLOAT_EQ(b->localScale().x, 0.95f);
    game.frame({}, {Touch{3, at, Touch::Phase::Stationary}});
    EXPECT_FLOAT_EQ(b->localScale().x, 0.95f);
    game.frame({}, {Touch{3, at, Touch::Phase::Ended}});
    EXPECT_EQ(b->localScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(game.scene().findPath("Menu/SettingsPanel")->activeInHierarchy()) << "and the click went through";
}

}  // namespace
}  // namespace wl::play

namespace wl::play {
namespace {

// What the player can press (buttons and the driving controls) and the texts listed, as drawn on a
// screen of w x h, each with its rectangle.
struct Shown {
    SceneObject* o;
    UiBox box;
};
std::vector<Shown> shownOn(Scene& scene, int w, int h, const std::vector<std::string>& texts) {
    std::vector<SceneObject*> items;
    for (Button* b : scene.findAll<Button>()) items.push_back(&b->object());
    for (VirtualButton* b : scene.findAll<VirtualButton>()) items.push_back(&b->object());
    for (const std::string& t : texts) items.push_back(scene.findPath(t));
    std::vector<Shown> shown;
    for (SceneObject* o : items) {
        if (!o || !o->activeInHierarchy()) continue;
        if (std::find_if(shown.begin(), shown.end(), [o](const Shown& s) { return s.o == o; }) != shown.end()) continue;
        for (Canvas* c : scene.findAll<Canvas>()) {
            UiBox box;
            if (c->screenRect(*o, w, h, box)) {
                shown.push_back({o, box});
                break;
            }
        }
    }
    return shown;
}

// "A and B" for every two of them that overlap (a button inside another, a row's lock, is part of it).
std::vector<std::string> overlapping(const std::vector<Shown>& shown) {
    auto inside = [](SceneObject* a, SceneObject* b) {
        for (SceneObject* p = a->parent(); p; p = p->parent())
            if (p == b) return true;
        return false;
    };
    std::vector<std::string> out;
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const UiBox &a = shown[i].box, &b = shown[j].box;
            if (inside(shown[i].o, shown[j].o) || inside(shown[j].o, shown[i].o)) continue;
            if (!(a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0))
                out.push_back(shown[i].o->path() + " and " + shown[j].o->path());
        }
    return out;
}

// Every button and driving control a scene shows at its start, and the texts listed (the offers'
// hint over their button), lie clear of each other on every screen shape from 5:4 to 20:9: the
// menu's bar used to cover the offers' button on the squarer screens.
struct LayoutCase {
    int scene;
    std::vector<std::string> texts;
    std::vector<std::string> mustShow;
    size_t atLeast;
};

class ShippedLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ShippedLayout, NoTwoControlsOverlapOnAnyScreenShape) {
    const LayoutCase& lc = GetParam();
    PlayApp game;
    ASSERT_TRUE(game.start(lc.scene));
    game.frames(2);
    const int sizes[][2] = {{1280, 720}, {1024, 768}, {1280, 1024}, {800, 600}, {2400, 1080}, {1920, 1080}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::vector<Shown> shown = shownOn(game.scene(), w, h, lc.texts);
        for (const std::string& name : lc.mustShow)
            EXPECT_NE(std::find_if(shown.begin(), shown.end(), [&](const Shown& s) { return s.o->path() == name; }),
                      shown.end())
                << name << " is among them";
        EXPECT_GE(shown.size(), lc.atLeast);
        for (const std::string& pair : overlapping(shown)) ADD_FAILURE() << pair;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ShippedLayout,
    ::testing::Values(
        // Nine levels, four bar buttons, the offers and their hint.
        LayoutCase{1, {"Offers/Hint"}, {"Offers/Rewarded", "Offers/Hint"}, 15},
        // The driving controls, the pause button and the pre-run panel's six vehicles, skins and poses.
        LayoutCase{2, {}, {"HUD/BtnPanel/Vehicles/Vehicle0"}, 14}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return i.param.scene == 1 ? "Menu" : "Level"; });

}  // namespace
}  // namespace wl::play
