/*
 * Loads a whole level from JSON text, as the game's content loader reads it, and plays it through
 * vehicle choice, pose changes and the finish. The fixture registers the component types, writes
 * the templates to a temporary folder and makes the loader the scene's spawner; load() then builds
 * the scene, runs one frame and looks up the two managers. Saved choices must be in the prefs
 * before load(), because the level and vehicle are built from them during it. The tests then act
 * through the managers and check the scene objects, the labels and the prefs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/content_loader.h"
#include "engine/audio/audio_types.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "run/camera_follow.h"
#include "run/effect_manager.h"
#include "run/finish_flow.h"
#include "run/game_controller.h"
#include "run/i_game_manager.h"
#include "run/level_manager.h"
#include "run/player_pose.h"
#include "run/run_types.h"
#include "run/score_total.h"
#include "run/sound_manager.h"
#include "run/transport_manager.h"
#include "support/test_scene.h"
#include "run/pref_keys.h"

namespace wl::test {
namespace {

namespace fs = std::filesystem;

// The crash run core as a level designer wires it: a scene file and templates read by the loader.
const char* kCar = R"({
  "name": "Car", "tag": "Vechicle", "layer": 9, "rotation": 10,
  "components": [ { "type": "PlayerPose", "_pose": ["#Seated", "#Standing", "#Hanging"] } ],
  "children": [ { "name": "Seated" }, { "name": "Standing" }, { "name": "Hanging" } ]
})";
// Two poses against the car's three, so a change of vehicle also changes the number of poses to
// step through.
const char* kBike = R"({
  "name": "Bike", "tag": "Vechicle", "layer": 9,
  "components": [ { "type": "PlayerPose", "_pose": ["#Low", "#High"] } ],
  "children": [ { "name": "Low" }, { "name": "High" } ]
})";
const char* kLevel =
    R"({ "name": "Hills", "children": [ { "name": "Ground", "tag": "Concrete", "layer": 11 } ] })";
const char* kBlood = R"({ "name": "Blood" })";

// A "#" reference is a path to an object, with an optional ":Type" for one of its components, and
// "@" names a template. The HUD stands last although the game manager refers to it, so its
// references cannot be resolved while the manager is being read.
const char* kScene = R"({
  "objects": [
    { "name": "GameManager", "components": [
        { "type": "IGameManager", "_scoreTable": "#HUD/ScoreTable", "_txtcurentScore": "#HUD/Current:TextLabel",
          "_txttotalScore": "#HUD/ScoreTable/Total:TextLabel", "_btnTurn": "#HUD/Turn", "_btnPanel": "#HUD/Panel",
          "_btnFire": "#HUD/Fire" },
        { "type": "GameController", "onBlood": true } ] },
    { "name": "Managers", "components": [
        { "type": "LevelManager", "levels": ["@templates/levels/hills"], "curLevel": 0 },
        { "type": "TransportManager", "transport": ["@templates/vehicles/car", "@templates/vehicles/bike"],
          "curPlayer": 0 },
        { "type": "EffectManager", "_blood": "@templates/effects/blood" },
        { "type": "SoundManager", "_audioCry": ["cry1", "cry2"], "_boom": "boom" } ] },
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10], "components": [
        { "type": "Camera" }, { "type": "CameraFollow", "damping": 0.5 } ] },
    { "name": "HUD", "children": [
        { "name": "Current", "components": [ { "type": "TextLabel" } ] },
        { "name": "Turn" }, { "name": "Panel" }, { "name": "Fire" },
        { "name": "ScoreTable", "children": [
            { "name": "Total", "components": [ { "type": "TextLabel" } ] },
            { "name": "TotalDisplay", "components": [ { "type": "TextLabel" }, { "type": "ScoreTotal" } ] } ] } ] }
  ]
})";

class LevelSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The scene and the templates name their components by type, so every type has to be
        // registered before anything is loaded.
        registerRenderTypes(ts.services.types);
        registerUiTypes(ts.services.types);
        registerAudioTypes(ts.services.types);
        registerRunTypes(ts.services.types);
        // A folder per test name keeps the tests apart, and clearing it first removes what an
        // interrupted run left behind.
        dir = fs::temp_directory_path() /
              ("wl-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        write("templates/vehicles/car", kCar);
        write("templates/vehicles/bike", kBike);
        write("templates/levels/hills", kLevel);
        write("templates/effects/blood", kBlood);
        loader = std::make_unique<ContentLoader>(ts.services, dir.string());
        ts.services.spawner = loader.get();
    }
    void TearDown() override {
        // The services only borrow the loader. It is declared after the scene and so destroyed
        // before it, which would leave this pointer dangling while the scene is torn down.
        ts.services.spawner = nullptr;
        fs::remove_all(dir);
    }
    void write(const std::string& rel, const char* text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / (rel + ".json")) << text;
    }
    // Returns void because the fatal assertions need it. gm and tm are null until this has run.
    void load() {
        ASSERT_EQ(loader->loadSceneText(*ts.scene, kScene, "level.json"), "");
        ts.frame();
        gm = ts.scene->find<IGameManager>();
        tm = ts.scene->find<TransportManager>();
        ASSERT_TRUE(gm && tm);
    }
    // Name of the only pose shown on the current vehicle, empty if none or several.
    std::string shownPose() {
        std::string shown;
        for (auto& p : tm->curCar->get<PlayerPose>()->_pose)
            if (p->activeSelf()) {
                // A second visible pose gives an empty name, so comparing with one name also
                // proves that the others are hidden.
                if (!shown.empty()) return {};
                shown = p->name();
            }
        return shown;
    }

    TestScene ts;
    fs::path dir;
    std::unique_ptr<ContentLoader> loader;
    IGameManager* gm = nullptr;
    TransportManager* tm = nullptr;
};

TEST_F(LevelSceneTest, LoadBuildsTheSavedLevelAndVehicleInItsPose) {
    // The saved index 1 wins over the scene file's curPlayer of 0, hence the bike.
    ts.services.prefs->set(keys::curPlayer, 1);
    load();
    ASSERT_TRUE(tm->curCar);
    EXPECT_EQ(tm->curCar->name(), "Bike");
    EXPECT_EQ(tm->curCar->position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(shownPose(), "Low");
    ASSERT_TRUE(ts.scene->find<LevelManager>()->_level);
    EXPECT_EQ(ts.scene->find<LevelManager>()->_level->name(), "Hills");
    // The test stored no level, so the 0 was written during loading; -1 would mean that the key is
    // missing.
    EXPECT_EQ(ts.services.prefs->find(keys::curLevel).value_or(-1), 0);
    EXPECT_EQ(gm->curTransport, 1);
    EXPECT_TRUE(ts.scene->find<EffectManager>()->_blood);
    EXPECT_EQ(ts.scene->find<SoundManager>()->_audioCry.size(), 2u);
    EXPECT_FALSE(ts.scene->findPath("HUD/ScoreTable")->activeSelf());
    EXPECT_TRUE(ts.scene->findPath("HUD/Panel")->activeSelf());
    EXPECT_FALSE(ts.scene->findPath("HUD/Fire")->activeSelf());
}

TEST_F(LevelSceneTest, VehicleKeepsItsOwnRotationAtTheOrigin) {
    load();
    EXPECT_EQ(tm->curCar->name(), "Car");
    // The 10 degrees come from the car template: placing the vehicle must not reset them.
    EXPECT_FLOAT_EQ(tm->curCar->rotation(), 10.0f);
}

TEST_F(LevelSceneTest, PoseButtonsAndVehicleButtonsByName) {
    load();
    const TypeRegistry& types = ts.services.types;
    // The interface calls operations by name, as a button's action list does.
    EXPECT_EQ(types.call(*gm, "NextPose", {}), "");
    EXPECT_EQ(shownPose(), "Standing");
    ts.frame();
    EXPECT_EQ(types.call(*gm, "BackPose", {}), "");
    // The first step back goes from Standing to Seated, the second wraps round from the first pose
    // to the last.
    EXPECT_EQ(types.call(*gm, "BackPose", {}), "");
    EXPECT_EQ(shownPose(), "Hanging");
    ts.frame();
    // Poses are children shown and hidden on one vehicle, so stepping through them leaves a single
    // PlayerPose in the scene.
    EXPECT_EQ(ts.scene->findAll<PlayerPose>().size(), 1u);

    // The swap takes effect within the call, with no frame in between. The car was on its third
    // pose, which the bike does not have, and the bike starts on its first.
    EXPECT_EQ(types.call(*tm, "AddCar", JsonValue::makeNumber(1)), "");
    EXPECT_EQ(tm->curCar->name(), "Bike");
    EXPECT_EQ(shownPose(), "Low");
    EXPECT_EQ(types.call(*gm, "NextPose", {}), "");
    EXPECT_EQ(shownPose(), "High");
    ts.frame();
    EXPECT_EQ(gm->curTransport, 1);
    EXPECT_EQ(ts.services.prefs->get(keys::curPose), 1);
}

TEST_F(LevelSceneTest, FinishShowsTheTableAndTheSavedTotal) {
    ts.services.prefs->set(keys::totalScore, 1000);
    load();
    gm->scoreUdary = 15;
    gm->scorePerelomy = 7;
    gm->scoreBodyParts = 3;
    gm->flyTime = 2.7f;
    // The first frame sums 15 + 7 + 3 * 4 = 34 and converts the air time to 81 points; the second
    // adds them, giving 115.
    ts.frames(2);
    ASSERT_EQ(gm->curentScore, 115);
    EXPECT_TRUE(runFinish(*ts.scene));
    // The table was hidden until the finish, so its labels need a frame to take up the new total.
    ts.frame();
    EXPECT_TRUE(ts.scene->findPath("HUD/ScoreTable")->activeSelf());
    EXPECT_FALSE(ts.scene->find<CameraFollow>()->enabled());
    EXPECT_EQ(ts.services.prefs->get(keys::totalScore), 1115);
    // The same total in two forms: ScoreTotal groups the digits in threes, while the game
    // manager's own label shows them plain.
    EXPECT_EQ(ts.scene->findPath("HUD/ScoreTable/TotalDisplay")->get<TextLabel>()->text, "1 115");
    EXPECT_EQ(ts.scene->findPath("HUD/ScoreTable/Total")->get<TextLabel>()->text, "1115");
}

}  // namespace
}  // namespace wl::test
