/*
 * Tests the camera's screen effects and the zones that replace menu vehicles. The fixture builds a
 * camera with its effects and registers templates whose spawns are recorded in calls, which the
 * tests count by path. For a RespawnMenu, a tipped or entering vehicle starts a black blink, the
 * new tractor is spawned at the darkest step, and the camera then follows it. MMenuRespawn
 * replaces its vehicle straight away, without a blink. Triggers are called by hand with a
 * collider, so no physics contact is needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/polygon_collider.h"
#include "engine/render/vignette.h"
#include "engine/ui/image.h"
#include "menus/cam_effect.h"
#include "menus/m_menu_respawn.h"
#include "menus/respawn_menu.h"
#include "menus/tracktor_menu.h"
#include "run/camera_follow.h"
#include "run/run_fixture.h"
#include "support/test_scene.h"
#include "vehicles/chassis_connect.h"

namespace wl::test {
namespace {

class TransitionTest : public ::testing::Test {
  protected:
    // The spawner is set before any object exists that could spawn through it. The camera is
    // attached only once _black is set, and the black image starts fully transparent.
    TransitionTest() : ts(1) {
        ts.services.spawner = &templates;
        SceneObject* cam = ts.scene->createDetached("Main Camera");
        cam->setTag("MainCamera");
        vig = cam->add<Vignette>();
        follow = cam->add<CameraFollow>();
        fx = cam->add<CamEffect>();
        SceneObject* black = ts.scene->createDetached("Black");
        black->setParent(cam, false);
        blackImage = black->add<Image>();
        blackImage->color = {0, 0, 0, 0};
        fx->_black = blackImage;
        ts.scene->attach(cam);
        tractor = templates.add("tractor", [](Scene& s, SceneObject& root) {
            // The tag has to be spelled this way, because the zones match on it. Root and Body
            // both carry it, so one vehicle can enter a zone more than once.
            root.setTag("Vechicle");
            SceneObject* body = child(s, root, "Body");
            body->setTag("Vechicle");
            body->add<PolygonCollider>();
        });
        zombie = templates.add("zombie", [](Scene&, SceneObject& root) { root.setPosition({3, 4, 0}); });
    }
    // A collider standing for an object that enters a trigger.
    Collider& entering(SceneObject* o) { return *o->add<BoxCollider>(); }
    // Counts since calls was last cleared. Tests that place a first vehicle through the same
    // templates clear the list afterwards, so that only replacements are counted.
    int spawned(const char* path) {
        int n = 0;
        for (auto& c : templates.calls) n += c.path == path;
        return n;
    }

    TestScene ts;
    CodeTemplates templates;
    TemplateRef tractor, zombie;
    Vignette* vig = nullptr;
    CameraFollow* follow = nullptr;
    CamEffect* fx = nullptr;
    Image* blackImage = nullptr;
};

TEST_F(TransitionTest, TheClosingFadeTakesNineFramesThenLoadsTheScene) {
    // A paused game does not hold the fade: each step sets the time scale back to 1.
    GameManagerRig rig(*ts.scene, [](IGameManager& gm, GameController&) { gm._pause = true; });
    ts.frame();
    fx->PlayLevel(2);
    std::vector<float> steps;
    // The loop ends when the scene changes; 12 is only a bound in case it never does. Each value
    // is read before its frame runs.
    for (int f = 0; f < 12 && ts.manager->activeIndex() == 1; ++f) {
        steps.push_back(vig->intensity);
        ts.frame();
    }
    ASSERT_EQ(steps.size(), 10u);
    // The steps run from 0.15 to 0.15 + 0.8 = 0.95. The tenth value is 1, not 1.05, and the scene
    // loads in the frame after it.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(steps[size_t(i)], 0.15f + 0.1f * float(i), 1e-5f) << i;
    EXPECT_EQ(steps[9], 1.0f);
    EXPECT_EQ(ts.manager->activeIndex(), 2);
}

TEST_F(TransitionTest, RestartLevelClosesTheScreenAndStays) {
    ts.frame();
    fx->RestartLevel();
    // Twice as many frames as the closing fade needs before it loads a scene, so a load would have
    // happened by now.
    ts.frames(20);
    EXPECT_EQ(vig->intensity, 1.0f);
    EXPECT_EQ(ts.manager->activeIndex(), 1);
}

TEST_F(TransitionTest, TheBlackBlinkReplacesTheTractorAtItsDarkestAndOnlyOnce) {
    SceneObject* respawn = ts.object("Respawn");
    auto* rm = respawn->add<RespawnMenu>();
    rm->_tractor = tractor;
    rm->_zombie = zombie;
    SceneObject* point = ts.object("Point");
    point->setPosition({-20, 5, 7});
    point->setRotation(10);
    rm->_point = point;
    SceneObject* old = templates.spawn(*ts.scene, tractor, Vec3{40, 0, 0}, std::nullopt, nullptr);
    SceneObject* oldBody = old->findChild("Body");
    ts.frame();
    templates.calls.clear();

    fx->PlayScreenBlack(oldBody);
    fx->PlayScreenBlack(oldBody);  // its second part tipped over too
    std::vector<float> alpha;
    int respawnedAt = -1;
    for (int f = 0; f < 30; ++f) {
        alpha.push_back(blackImage->color.a);
        // Keeps the first frame that starts with a tractor already spawned, so the spawn itself
        // happened during the frame before, number 10.
        if (respawnedAt < 0 && spawned("tractor") > 0) respawnedAt = f;
        ts.frame();
    }
    // alpha[f] is what frame f starts with: the eleventh step is the darkest, and the respawn.
    EXPECT_EQ(respawnedAt, 11);
    EXPECT_NEAR(alpha[11], 1.0f, 1e-4f);
    // The alpha moves by 0.1 a frame: it rises from 0 at frame 1 to 1 at frame 11 and is back at 0
    // by frame 21.
    EXPECT_NEAR(alpha[6], 0.5f, 1e-4f);
    EXPECT_NEAR(alpha[21], 0.0f, 1e-4f);
    EXPECT_EQ(spawned("tractor"), 1);
    EXPECT_EQ(spawned("zombie"), 1);
    ASSERT_TRUE(rm->zomb);
    // The zombie is spawned first, so the tractor is the second call.
    SceneObject* fresh = templates.calls[1].result;
    // Only x and y come from the point; its z of 7 is dropped and the tractor stands at 0.
    EXPECT_EQ(fresh->position(), (Vec3{-20, 5, 0}));
    EXPECT_FLOAT_EQ(fresh->rotation(), 10);
    // The camera follows the Body child, not the root of the new tractor.
    EXPECT_EQ(follow->target.get(), fresh->findChild("Body"));
    EXPECT_EQ(ts.scene->findPath("tractor"), fresh);  // the old one is gone
}

TEST_F(TransitionTest, AVehicleEnteringTheZoneBlinksOncePerTractor) {
    SceneObject* respawn = ts.object("Respawn");
    auto* rm = respawn->add<RespawnMenu>();
    // _zombie is left unset, and the respawn must still bring the tractor.
    rm->_tractor = tractor;
    SceneObject* old = templates.spawn(*ts.scene, tractor, Vec3{40, 0, 0}, std::nullopt, nullptr);
    SceneObject* stranger = ts.object("Stranger");
    stranger->setTag("Vehicle");  // not the tag the zone knows
    ts.frame();
    templates.calls.clear();
    rm->onTriggerBegin(entering(stranger));
    rm->onTriggerBegin(entering(old));
    // The body enters while the blink started by its root is still pending, and it must not start
    // another.
    rm->onTriggerBegin(entering(old->findChild("Body")));
    ts.frames(30);
    EXPECT_EQ(spawned("tractor"), 1);
}

TEST_F(TransitionTest, ATractorOnItsWheelsStaysAndOneOnItsBackIsReplacedOnce) {
    SceneObject* root = ts.scene->createDetached("Tractor");
    SceneObject* body = child(*ts.scene, *root, "Body");
    auto* tm = body->add<TracktorMenu>();
    ChassisConnect* wheels[2];
    for (auto*& w : wheels) w = child(*ts.scene, *root, "Wheel")->add<ChassisConnect>();
    ts.scene->attach(root);
    SceneObject* respawn = ts.object("Respawn");
    respawn->add<RespawnMenu>()->_tractor = tractor;
    ts.frame();
    // The wheels are siblings of the body, so the component has to look beyond its own object to
    // find both.
    ASSERT_EQ(tm->_chassis.size(), 2u);

    tm->_onGround = true;
    // With the body touching the ground, one grounded wheel is enough to keep the tractor from
    // counting as flying, however long it stands.
    wheels[0]->_onGround = true;
    ts.run(3);
    EXPECT_FALSE(tm->isFly);
    EXPECT_FALSE(tm->resp);

    wheels[0]->_onGround = false;
    ts.run(0.9f);
    EXPECT_TRUE(tm->isFly);
    // Being off the wheels shows at once in isFly, but the request for a new tractor waits; it has
    // to come within the 18 frames below.
    EXPECT_FALSE(tm->resp);
    // The blink may take the tractor within the same stretch: watch it frame by frame.
    Ref<TracktorMenu> alive(tm);
    bool asked = false;
    for (int i = 0; i < 18 && alive; ++i) {
        ts.frame();
        if (alive) asked = asked || alive->resp;
    }
    EXPECT_TRUE(asked);
    ts.run(3);
    // The replacement comes from a template without a TracktorMenu, so it cannot ask for another
    // one.
    EXPECT_EQ(spawned("tractor"), 1);
}

TEST_F(TransitionTest, TheSecondZoneCyclesThroughItsVehiclesWithAShortLivedEnemy) {
    TemplateRef a = templates.add("a", [](Scene&, SceneObject& r) { r.setTag("Vechicle"); });
    TemplateRef b = templates.add("b", [](Scene&, SceneObject& r) { r.setTag("Vechicle"); });
    SceneObject* zone = ts.object("Zone");
    auto* mr = zone->add<MMenuRespawn>();
    mr->vehicles = {a, b};
    mr->enemys = {zombie};
    mr->respawn_vehicle = ts.object("VehiclePoint");
    mr->respawn_vehicle->setPosition({-30, 2, 0});
    mr->respawn_zombie = ts.object("ZombiePoint");
    mr->respawn_zombie->setPosition({-10, 1, 0});
    ts.frame();

    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) {
        Ref<SceneObject> v = templates.spawn(*ts.scene, a, Vec3{}, std::nullopt, nullptr);
        SceneObject* part = child(*ts.scene, *v, "Wheel");
        part->setTag("Vechicle");
        // Leaves out the vehicle just placed, so that calls[0] is the replacement and calls[1] the
        // enemy.
        templates.calls.clear();
        mr->onTriggerBegin(entering(v.get()));
        // The part is still used after the first trigger, so the old vehicle must outlast that
        // call and be gone only after the next frame.
        mr->onTriggerBegin(entering(part));  // the same vehicle: replaced once
        ASSERT_EQ(templates.calls.size(), 2u);
        order.push_back(templates.calls[0].path);
        EXPECT_EQ(templates.calls[0].result->position(), (Vec3{-30, 2, 0}));
        EXPECT_EQ(templates.calls[1].result->position(), (Vec3{-10, 1, 0}));
        ts.frame();
        EXPECT_FALSE(v);
    }
    // After the last of the two vehicles the choice starts again from the first.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));
    Ref<SceneObject> enemy = templates.calls[1].result;
    // The enemy has to survive 4.9 and be gone at 5.1, which holds its lifetime to about 5.
    ts.run(4.9f);
    EXPECT_TRUE(enemy);
    ts.run(0.2f);
    EXPECT_FALSE(enemy);
}

}  // namespace
}  // namespace wl::test
