/*
 * Loads small level texts through the real content loader and checks both outcomes: a terrain
 * outline turns into ground that a body can rest on, and bad physics values come back as errors
 * that give file, line and column. ContentScene registers the game types and loads the physics
 * material names before it creates the loader, and its load() returns an empty string on success.
 */
#include <gtest/gtest.h>

#include "content/content_loader.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/game_types.h"
#include "support/test_scene.h"

using namespace wl;

namespace {

struct ContentScene : test::TestScene {
    std::unique_ptr<ContentLoader> loader;
    ContentScene() {
        services.dataDir = WRECKLINE_SOURCE_DATA;
        services.time.fixedDeltaTime = 0.02f;
        registerGameTypes(services.types);
        EXPECT_EQ(loadPhysicsMaterialNames(services), "");
        loader = std::make_unique<ContentLoader>(services, services.dataDir);
    }
    std::string load(const std::string& text, SceneObject** out = nullptr) {
        std::string err;
        // The path is only a label for error messages; the text itself comes from the caller.
        // Parsing and instantiating report through the same string, so a test needn't know which
        // of the two refused the data.
        auto t = loader->parseTemplate(text, "test/level.json", err);
        if (!t) return err;
        SceneObject* o = loader->instantiate(*scene, *t, std::nullopt, std::nullopt, nullptr, err);
        if (out) *out = o;
        return err;
    }
};

}  // namespace

TEST(TerrainContent, ALevelFileTerrainBecomesSolidGround) {
    ContentScene ts;
    SceneObject* level = nullptr;
    std::string err = ts.load(R"({
  "name": "Level",
  "children": [
    { "name": "Ground", "components": [
        { "type": "Terrain", "outline": [[-20, 0], [20, 0], [20, -5], [-20, -5]] },
        { "type": "Terrain2D", "_mat": "Ground" } ] },
    { "name": "Crate", "position": [0, 4], "components": [
        { "type": "RigidBody", "mass": 2 },
        { "type": "BoxCollider", "size": [1, 1], "sharedMaterial": "Wood" } ] }
  ]
})",
                              &level);
    ASSERT_EQ(err, "");
    ts.run(2, 0.02f);
    // The level text has no such child: the terrain builds it from its outline.
    SceneObject* outline = level->findChild("Ground/Outline");
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->tag(), "Concrete");
    ASSERT_NE(outline->get<PolygonCollider>(), nullptr);
    // The crate is dropped with its centre at 4. The ground's top edge is at 0 and the box is 1
    // high, so at rest its centre is at 0.5.
    EXPECT_NEAR(level->findChild("Crate")->position().y, 0.5f, 0.05f);
}

TEST(TerrainContent, BadPhysicsDataIsReportedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"name\": \"A\", \"components\": [\n {\"type\": \"BoxCollider\", \"size\": [0, 1]}]}",
         "test/level.json:2:34: a shape size must have both sides above zero"},
        {"{\"name\": \"A\", \"components\": [\n {\"type\": \"CircleCollider\", \"radius\": -1}]}",
         "test/level.json:2:39: a radius must be above zero"},
        {"{\"name\": \"A\", \"components\": [\n {\"type\": \"PolygonCollider\", \"paths\": "
         "[[[0,0],[2,2],[2,0],[0,2]]]}]}",
         "test/level.json:2:40: path 0: it crosses itself"},
        {"{\"name\": \"A\", \"components\": [\n {\"type\": \"HingeJoint\", \"limits\": [10, -10]}]}",
         "test/level.json:2:35: angle limits: the lower limit"},
        {"{\"name\": \"A\", \"components\": [\n {\"type\": \"BoxCollider\", \"sharedMaterial\": \"Jelly\"}]}",
         "test/level.json:2:44: unknown physics material \"Jelly\""},
        {"{\"name\": \"A\", \"components\": [\n {\"type\": \"RigidBody\", \"bodyType\": \"floating\"}]}",
         "test/level.json:2:36: expected a body type"},
        {"{\"name\": \"A\", \"components\": [\n {\"type\": \"Terrain2D\", \"_mat\": \"Jelly\"}]}",
         "test/level.json:2:32:"},
    };
    for (auto& c : cases) {
        ContentScene ts;
        std::string err = ts.load(c.text);
        // This is a prefix test, so a message may go on after the expected text. The Terrain2D
        // case uses that to check the position alone. An empty error fails too.
        EXPECT_EQ(err.rfind(c.error, 0), 0u) << err;
    }
}
