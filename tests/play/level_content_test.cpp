// What every shipped level is made of, checked on the real templates as the level scene builds them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "play/play_support.h"
#include "presentation/terrain_2d.h"
#include "run/level_manager.h"
#include "run/transport_manager.h"
#include "vehicles/car_controller.h"
#include "run/pref_keys.h"

namespace wl::play {
namespace {

// Each test runs once per level index. SetUp stores the index and vehicle 0 in the preferences
// before starting scene 2, because the scene takes its level from them as it loads. It then lets
// three frames pass and keeps a plain pointer to the built level, which the scene's LevelManager
// holds. One test only inspects the level's objects, while the other puts vehicles on it in turn
// and lets the physics settle.
class ShippedLevel : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        game.prefs().set(keys::curLevel, GetParam());
        game.prefs().set(keys::curPlayer, 0);
        ASSERT_TRUE(game.start(2));
        game.frames(3);
        auto* lm = game.scene().find<LevelManager>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use level
        // without checking it for null.
        ASSERT_TRUE(lm && lm->_level);
        level = lm->_level.get();
    }
    PlayApp game;
    SceneObject* level = nullptr;
};

TEST_P(ShippedLevel, HasSolidGroundObstaclesANitroPadAndAFinishAheadOfTheStart) {
    // Ground: the terrain's outline became solid concrete on the ground layer.
    auto terrains = level->getAllInChildren<Terrain2D>();
    ASSERT_EQ(terrains.size(), 1u);
    int ground = 0;
    for (auto* c : terrains[0]->object().getAllInChildren<PolygonCollider>())
        if (c->object().tag() == "Concrete" && c->object().layer() == 11 && c->hasShapes()) ++ground;
    EXPECT_EQ(ground, 1);

    // Loose obstacles to crash through.
    int loose = 0;
    // The comparison adds 1 for a dynamic body and 0 for any other.
    for (auto* b : level->getAllInChildren<RigidBody>()) loose += b->bodyType() == BodyType::Dynamic;
    EXPECT_GE(loose, 6);

    int nitro = 0, finish = 0;
    float finishX = 0;
    level->visit([&](SceneObject& o) {
        auto* c = o.get<Collider>();
        if (!c || !c->isTrigger()) return;
        if (o.tag() == "Nitro") ++nitro;
        if (o.tag() == "Finish") {
            ++finish;
            finishX = o.position().x;
        }
    });
    EXPECT_GE(nitro, 1);
    EXPECT_EQ(finish, 1);
    EXPECT_GE(finishX, 300);
    EXPECT_LE(finishX, 700);

    // Scenery drawn behind the ground.
    int behind = 0;
    for (auto* m : level->getAllInChildren<MeshRenderer>()) behind += m->sortingOrder <= -20;
    EXPECT_GE(behind, 2);
}

TEST_P(ShippedLevel, EveryVehicleRestsOnTheGroundAtTheStart) {
    auto* tm = game.scene().find<TransportManager>();
    ASSERT_TRUE(tm);
    for (int v = 0; v < int(tm->transport.size()); ++v) {
        SCOPED_TRACE(v);
        tm->AddCar(v);
        // At 60 frames a second this is two seconds for the new vehicle to drop and settle before
        // it is measured.
        game.frames(120);
        ASSERT_TRUE(tm->curCar);
        auto* car = tm->curCar->getInChildren<carController>();
        ASSERT_TRUE(car && car->_body);
        RigidBody& b = *car->_body;
        EXPECT_GT(b.position().y, -6) << "fell through the ground";
        EXPECT_LT(b.position().y, 8);
        EXPECT_LT(std::abs(b.velocity().y), 0.5f) << "still falling";
        EXPECT_NEAR(b.position().x, 0, 0.5) << "pinned at the start";
    }
}

// The end of Range is exclusive, so this gives levels 0 to 8.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(0, 9));

}  // namespace
}  // namespace wl::play
