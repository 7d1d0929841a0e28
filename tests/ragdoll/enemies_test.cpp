// Runners, figures revealed by triggers, piles that fall together, and groups that ignore themselves.
#include <gtest/gtest.h>

#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider.h"
#include "ragdoll/enemy_run.h"
#include "ragdoll/hero.h"
#include "ragdoll/ignore_2d.h"
#include "ragdoll/pyramide_stick.h"
#include "ragdoll/trigger_add_enemy.h"
#include "ragdoll_fixture.h"

namespace wl::test {
namespace {

using EnemiesTest = RagdollTest;

// A runner with Enemy_run; `enemy` goes into its Enemy ("\"_fallen\": true", ...).
std::string runnerText(const std::string& enemy = "\"anim\": true") {
    std::string text = twoPartFigure(enemy);
    text.insert(text.find("{ \"type\": \"Enemy\""),
                R"({ "type": "RigidBody", "mass": 3 }, { "type": "CapsuleCollider", "size": [0.6, 3] }, )"
                R"({ "type": "Enemy_run", "speed": 2 }, )");
    return text;
}

TEST_F(EnemiesTest, RunnerDropsUntilItIsOnTheGroundThenRunsLeft) {
    managers();
    thing("Concrete", 11, false, Vec2{0, -0.5f}, Vec2{60, 1});
    SceneObject* r = spawnFigure(runnerText(), {0, 4, 0});
    ts.frame();
    Enemy_run* run = r->get<Enemy_run>();
    ASSERT_TRUE(run->_enemy && run->_body);
    EXPECT_FALSE(run->onGround);
    const float y0 = r->position().y;
    ts.frames(4);
    // 0.15 a physics step: frames of a 60th carry a step most of the time.
    EXPECT_LT(r->position().y, y0 - 0.3f);
    runGame(2);
    ASSERT_TRUE(run->onGround);
    const float yGround = r->position().y, x0 = r->position().x;
    runGame(1);
    EXPECT_NEAR(r->position().y, yGround, 0.05f);
    // Left at its speed; a frame without a physics step has its move replaced by the next frame's, so
    // at 60 frames and 50 steps a second it covers 50/60 of it.
    EXPECT_NEAR(r->position().x, x0 - 2.0f * 50 / 60, 0.05f);
}

TEST_F(EnemiesTest, RunnerInTheAirKeepsDroppingAndAFallenRunnerDoesNotRun) {
    managers();
    SceneObject* air = spawnFigure(runnerText(), {0, 100, 0});
    SceneObject* fallen = spawnFigure(runnerText("\"anim\": true, \"_fallen\": true"), {50, 100, 0});
    ts.frame();
    const float y0 = air->position().y, fx = fallen->position().x;
    runGame(1);
    // 50 steps a second, 0.15 each, and no gravity on a frozen figure's root.
    EXPECT_NEAR(air->position().y, y0 - 50 * 0.15f, 0.5f);
    // Each step's drop replaces the frame's run to the left: it falls straight.
    EXPECT_NEAR(air->position().x, 0, 1e-3f);
    EXPECT_NEAR(fallen->position().x, fx, 1e-3f);
}

TEST_F(EnemiesTest, KnockedRunnerStops) {
    managers();
    thing("Concrete", 11, false, Vec2{0, -0.5f}, Vec2{60, 1});
    SceneObject* r = spawnFigure(runnerText(), {0, 1.6f, 0});
    runGame(0.5f);
    r->get<Enemy>()->UpStandStick();
    ts.frame();
    EXPECT_FALSE(r->get<RigidBody>());
    EXPECT_FALSE(r->get<Enemy_run>()->_body);
    const float x = r->position().x;
    runGame(1);
    EXPECT_NEAR(r->position().x, x, 1e-3f);
}

class RevealTest : public RagdollTest {
  protected:
    // A placed figure and a trigger that controls it.
    TriggerAddEnemy* reveal(bool onStart, bool instantiate) {
        SceneObject* fig = spawnFigure(twoPartFigure(""), {30, 0, 0});
        SceneObject* t = ts.scene->createDetached("Reveal");
        t->add<BoxCollider>()->setTrigger(true);
        auto* tae = t->add<TriggerAddEnemy>();
        tae->_target = fig;
        tae->_on_start_trigger = onStart;
        tae->_is_instantiate = instantiate;
        tae->_enemy = parse(twoPartFigure("\"noStatic\": true"), "copy");
        ts.scene->attach(t);
        target = fig;
        return tae;
    }
    int figures() const { return int(ts.scene->findAll<Enemy>().size()); }
    SceneObject* target = nullptr;
};

TEST_F(RevealTest, HiddenAtOnceOrBeforeTheFirstFrameAndShownWhenTheVehicleEnters) {
    managers();
    TriggerAddEnemy* now = reveal(false, false);
    SceneObject* nowTarget = target;
    EXPECT_FALSE(nowTarget->activeSelf());
    TriggerAddEnemy* later = reveal(true, false);
    SceneObject* laterTarget = target;
    EXPECT_TRUE(laterTarget->activeSelf());
    ts.frame();
    EXPECT_FALSE(laterTarget->activeSelf());

    now->onTriggerBegin(*thing("Vechicle", 0)->get<Collider>());  // not on layer 9: stays armed
    EXPECT_FALSE(nowTarget->activeSelf());
    EXPECT_FALSE(now->isActivateTrigger);
    Ref<TriggerAddEnemy> keep = now;
    now->onTriggerBegin(*thing("", 9)->get<Collider>());
    EXPECT_TRUE(nowTarget->activeSelf());
    EXPECT_TRUE(now->isActivateTrigger);
    ts.frame();
    EXPECT_FALSE(keep);  // fired once, then gone
    (void)later;
}

TEST_F(RevealTest, InstantiatingLeavesExactlyTheSpawnedCopy) {
    managers();
    TriggerAddEnemy* t = reveal(false, true);
    ts.frame();
    EXPECT_EQ(figures(), 0);
    Ref<SceneObject> placed = target;
    t->onTriggerBegin(*thing("", 9)->get<Collider>());
    ts.frame();
    EXPECT_FALSE(placed);
    ASSERT_EQ(figures(), 1);
    SceneObject* copy = &ts.scene->findAll<Enemy>()[0]->object();
    EXPECT_NEAR(copy->position().x, 30, 1e-3f);
    const float turn = copy->eulerZ();
    EXPECT_EQ(turn, std::floor(turn));
}

TEST_F(EnemiesTest, PileComesDownWhenAnyFigureOfItsGroupIsKnocked) {
    managers();
    Enemy* a = figure("");
    Enemy* b = spawnFigure(twoPartFigure(""), {10, 5, 0})->get<Enemy>();
    SceneObject* topObj = spawnFigure(twoPartFigure(""), {5, 8, 0});
    auto* ps = topObj->add<PyramideStick>();
    ps->_pForse = {a, b};
    Enemy* top = topObj->get<Enemy>();
    runGame(1);
    EXPECT_FALSE(top->sleep);
    EXPECT_FALSE(ps->activate);
    b->UpStandStick();
    ts.frame();
    EXPECT_TRUE(top->sleep);
    EXPECT_TRUE(ps->activate);
    EXPECT_FALSE(topObj->findChild("spine2a")->get<RigidBody>()->isKinematic());
}

TEST_F(EnemiesTest, HeroMakesEveryPairOfItsCollidersIgnoreEachOther) {
    SceneObject* g = ts.scene->createDetached("Group");
    Collider* c0 = g->add<BoxCollider>();
    SceneObject* k = ts.scene->createDetached("Kid");
    Collider* c1 = k->add<CircleCollider>();
    SceneObject* kk = ts.scene->createDetached("Grandkid");
    kk->setActive(false);
    Collider* c2 = kk->add<BoxCollider>();
    kk->setParent(k, false);
    k->setParent(g, false);
    g->add<Hero>();
    ts.scene->attach(g);
    SceneObject* other = thing("");
    ts.frame();
    PhysicsWorld& w = ts.scene->module<PhysicsWorld>();
    EXPECT_TRUE(w.isIgnoring(c0, c1));
    EXPECT_TRUE(w.isIgnoring(c0, c2));
    EXPECT_TRUE(w.isIgnoring(c1, c2));
    EXPECT_FALSE(w.isIgnoring(c0, other->get<Collider>()));
}

struct IgnoreCase {
    int boxes, circles, polys;
    // Pairs by kind letter and index ("b0c1": box 0 with circle 1) that end up ignored; every other
    // pair of the group must not be.
    std::vector<std::string> ignored;
};

class Ignore2DTest : public RagdollTest, public ::testing::WithParamInterface<IgnoreCase> {};

TEST_P(Ignore2DTest, IgnoresExactlyThePairsItCovers) {
    const IgnoreCase& p = GetParam();
    SceneObject* g = ts.scene->createDetached("Group");
    auto* ig = g->add<Ignore2D>();
    std::vector<std::pair<std::string, Collider*>> all;
    auto kid = [&](const std::string& name) {
        SceneObject* o = ts.scene->createDetached(name);
        o->setParent(g, false);
        return o;
    };
    for (int i = 0; i < p.boxes; ++i) {
        auto* c = kid("b" + std::to_string(i))->add<BoxCollider>();
        ig->_box.emplace_back(c);
        all.emplace_back("b" + std::to_string(i), c);
    }
    for (int i = 0; i < p.circles; ++i) {
        auto* c = kid("c" + std::to_string(i))->add<CircleCollider>();
        ig->_circle.emplace_back(c);
        all.emplace_back("c" + std::to_string(i), c);
    }
    for (int i = 0; i < p.polys; ++i) {
        auto* c = kid("p" + std::to_string(i))->add<PolygonCollider>();
        c->setPaths({{{0, 0}, {1, 0}, {0, 1}}});
        ig->_poly.emplace_back(c);
        all.emplace_back("p" + std::to_string(i), c);
    }
    ts.scene->attach(g);
    ts.frame();
    PhysicsWorld& w = ts.scene->module<PhysicsWorld>();
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const std::string pair = all[i].first + all[j].first;
            const bool want = std::find(p.ignored.begin(), p.ignored.end(), pair) != p.ignored.end();
            EXPECT_EQ(w.isIgnoring(all[i].second, all[j].second), want) << pair;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, Ignore2DTest,
    ::testing::Values(
        // One box, three circles: circle pairs only from circle 0.
        IgnoreCase{1, 3, 0, {"b0c0", "b0c1", "b0c2", "c0c1", "c0c2"}},
        // No circles: boxes still ignore polygons; boxes never ignore boxes.
        IgnoreCase{2, 0, 1, {"b0p0", "b1p0"}},
        // No polygons: box and circle pairs only.
        IgnoreCase{2, 2, 0, {"b0c0", "b0c1", "b1c0", "b1c1", "c0c1"}},
        // No boxes: no circle pairs, but circles ignore polygons; polygons never ignore each other.
        IgnoreCase{0, 2, 2, {"c0p0", "c0p1", "c1p0", "c1p1"}},
        // More boxes than circles: the circle pairs stop at the last circle.
        IgnoreCase{3, 2, 1, {"b0c0", "b0c1", "b1c0", "b1c1", "b2c0", "b2c1", "c0c1", "b0p0", "b1p0", "b2p0", "c0p0",
                             "c1p0"}}));

}  // namespace
}  // namespace wl::test
