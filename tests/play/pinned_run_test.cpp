// A whole run pinned between builds: the car with gas held on a small test track of its own (kept
// here, not a shipped level, so tuning the shipped ones leaves it alone), from a fixed seed. Its
// report and a hash of the final physics state are written below, so a build whose simulation
// drifts in any bit fails here, not only one that drifts within one process.
//
// Re-pin only in a commit that says why the physics changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/physics/physics_world.h"
#include "game/run_report.h"
#include "play/play_support.h"
#include "run/pref_keys.h"
#include "support/world_hash.h"

namespace wl::play {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kSeed = 7;
constexpr int kFrames = 540;  // 9 s at 60 frames a second: the jump, the crates, the wall

// The real data with the level scene's list of levels replaced by the test track alone. Everything
// else (the scene, the car, its rider, the physics settings) is the shipped data, linked.
std::string trackData() {
    const fs::path data = WRECKLINE_SOURCE_DATA, dir = tempDir("pinned-data");
    for (const char* entry : {"physics.json", "sprites"}) fs::create_directory_symlink(data / entry, dir / entry);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    for (const char* s : {"start.json", "menu.json"}) fs::create_symlink(data / "scenes" / s, dir / "scenes" / s);
    for (const auto& t : fs::directory_iterator(data / "templates"))
        if (t.path().filename() != "levels") fs::create_directory_symlink(t.path(), dir / "templates" / t.path().filename());
    fs::create_directory_symlink(fs::path(WRECKLINE_TEST_DATA) / "levels", dir / "templates" / "levels");

    std::ifstream in(data / "scenes" / "level.json");
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in);
    int replaced = 0;
    auto walk = [&](auto& self, nlohmann::ordered_json& j) -> void {
        if (j.is_object() && j.value("type", "") == "LevelManager") {
            // Built as an array first: clang leaks the old value when a brace list is assigned here.
            nlohmann::ordered_json levels = nlohmann::ordered_json::array();
            levels.push_back("@templates/levels/crash_track");
            j["levels"] = std::move(levels);
            ++replaced;
        }
        if (j.is_structured())
            for (auto& v : j) self(self, v);
    };
    walk(walk, scene);
    EXPECT_EQ(replaced, 1) << "the level scene has one level manager";
    std::ofstream(dir / "scenes" / "level.json") << scene.dump(1);
    return dir.string();
}

TEST(PinnedRun, TheCarWithGasHeldOnTheTestTrackEndsInThePinnedState) {
    const std::string data = trackData();
    PlayApp game(data, kSeed);
    game.prefs().set(keys::curLevel, 0);
    game.prefs().set(keys::curPlayer, 0);
    ASSERT_TRUE(game.start(2));
    game.frames(kFrames, {"Jump"});

    EXPECT_EQ(runReportJson(*game.app),
              "{\"scene\":2,\"frames\":540,\"seconds\":9,\"curLevel\":0,\"curTransport\":0,\"play\":true,"
              "\"finish\":false,\"curentScore\":36,\"scoreUdary\":0,\"scorePerelomy\":0,\"scoreBodyParts\":0,"
              "\"scoreInFly\":36,\"flyTime\":1.2166662,\"totalScore\":0,\"levels\":1,\"vehicles\":6,"
              "\"vehicleParts\":0,\"figureParts\":13,\"explosions\":0,\"enemiesKnocked\":0,\"shots\":0}");
    EXPECT_EQ(test::worldHash(game.scene().module<PhysicsWorld>().b2world()), 4897648030064839107ull);
    fs::remove_all(data);
}

}  // namespace
}  // namespace wl::play
