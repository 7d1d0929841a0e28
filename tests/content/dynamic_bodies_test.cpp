// A checked template knows how many dynamic bodies it builds, nested templates included: a level's
// count is refused above the physics' limit before anything is built (tests/run/level_limit_test).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/content_loader.h"
#include "engine/physics/physics_types.h"
#include "support/test_scene.h"

namespace wl {
namespace {

TEST(DynamicBodies, CountedOverTheWholeTreeWithNestedTemplatesAndOnlyDynamicOnes) {
    test::TestScene ts;
    registerPhysicsTypes(ts.services.types);
    const auto dir = std::filesystem::temp_directory_path() / "wl-dynamic-bodies";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "templates");
    // A crate: one dynamic body with a child that has one more.
    std::ofstream(dir / "templates" / "crate.json") << R"({ "name": "Crate",
        "components": [ { "type": "RigidBody" }, { "type": "BoxCollider" } ],
        "children": [ { "name": "Lid", "components": [ { "type": "RigidBody", "bodyType": "dynamic" } ] } ] })";
    ContentLoader loader(ts.services, dir.string());
    std::string err;
    auto level = loader.parseTemplate(R"({ "name": "Level",
        "components": [ { "type": "BoxCollider" } ],
        "children": [
          { "template": "@templates/crate", "position": [1, 0] },
          { "template": "@templates/crate", "position": [3, 0], "active": false },
          { "name": "Lift", "components": [ { "type": "RigidBody", "bodyType": "kinematic" } ] },
          { "name": "Post", "components": [ { "type": "RigidBody", "bodyType": "static" } ] },
          { "name": "Ball", "components": [ { "type": "RigidBody" }, { "type": "CircleCollider" } ] } ] })",
                                      "level.json", err);
    ASSERT_TRUE(level) << err;
    EXPECT_EQ(level->dynamicBodies, 5) << "two crates of two (an inactive one counts: it can be switched on) and the ball";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wl
