// The tank's gun and its shells: reload, what a shell flies through and what it bursts on, and what
// the burst does around it.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigid_body.h"
#include "hazards/items_tnt.h"
#include "weapon_fixture.h"

namespace wl::test {
namespace {

// ---- Reload ------------------------------------------------------------------------------------------

struct ReloadCase {
    const char* name;
    float timeScale;
    std::vector<std::pair<int, int>> down;  // frames (first, last) with "Boom" held
    std::set<int> shotsAt;                  // frames that fire
};

// Frames of 1/60 s: the gun has reloaded 60 frames of game time after a shot (a little margin is
// left around the exact second, where the sum of frame times may fall either side of it).
const ReloadCase kReload[] = {
    {"a press with the gun loaded fires at once", 1, {{0, 0}}, {0}},
    {"presses within the second after a shot are lost", 1, {{0, 0}, {20, 20}, {58, 58}}, {0}},
    {"a lost press is not kept for when the gun has reloaded", 1, {{0, 0}, {30, 30}}, {0}},
    {"once the second has passed the next press fires",
     1,
     {{0, 0}, {62, 62}, {90, 90}, {125, 125}},
     {0, 62, 125}},
    {"holding the button down is one press", 1, {{0, 150}}, {0}},
    {"in slow motion the reload takes longer", 0.5f, {{0, 0}, {90, 90}, {125, 125}}, {0, 125}},
};

void PrintTo(const ReloadCase& c, std::ostream* os) {
    *os << c.name;
}

class Reload : public WeaponTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(Reload, FiresOnlyWhenLoadedAndTheFireButtonShowsTheTimer) {
    const ReloadCase& rc = GetParam();
    Panzer* p = gun();
    frame();  // the gun starts, loaded
    ASSERT_EQ(p->_img_fire.get(), fill) << "the picture under the hidden fire button";
    EXPECT_GE(p->timer, 1.0f);
    if (rc.timeScale != 1) {
        // The game manager would put the scale back each frame.
        gm->setEnabled(false);
        ts.services.time.timeScale = rc.timeScale;
    }
    std::set<int> fired;
    for (int f = 0; f < 160; ++f) {
        bool held = false;
        for (auto [a, b] : rc.down) held = held || (f >= a && f <= b);
        const int32_t before = shots();
        if (held)
            frame({kBoomButton});
        else
            frame();
        if (shots() > before) {
            fired.insert(f);
            // The timer starts again from this frame's time.
            EXPECT_NEAR(p->timer, ts.services.time.deltaTime, 1e-6f) << "frame " << f;
        }
        EXPECT_EQ(fill->fillAmount, p->timer) << "frame " << f;
        EXPECT_LE(p->timer, 1 + ts.services.time.deltaTime + 1e-6f);
    }
    EXPECT_EQ(fired, rc.shotsAt);
}

INSTANTIATE_TEST_SUITE_P(Panzer, Reload, ::testing::ValuesIn(kReload),
                         [](const ::testing::TestParamInfo<ReloadCase>& i) {
                             return "Case" + std::to_string(i.index);
                         });

TEST_F(WeaponTest, AShotLeavesTheMuzzleAlongTheGunWithAFlashAndABang) {
    Panzer* p = gun({2, 3}, 30);
    frame();
    auto* audio = p->object().get<AudioSource>();
    frame({kBoomButton});
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(audio->oneShots(), 1u);
    auto shells = named("Shell");
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_NEAR(shells[0]->position().x, 2, 1e-4f);
    EXPECT_NEAR(shells[0]->position().y, 3, 1e-4f);
    EXPECT_NEAR(shells[0]->rotation(), 30, 1e-4f);
    ASSERT_EQ(named("Flash").size(), 1u);
    EXPECT_NEAR(named("Flash")[0]->rotation(), 30, 1e-4f);
    run(1.4f);
    EXPECT_EQ(named("Flash").size(), 1u);
    run(0.2f);
    EXPECT_TRUE(named("Flash").empty()) << "the flash is gone 1.5 s after the shot";
}

// ---- Flight --------------------------------------------------------------------------------------------

TEST_F(WeaponTest, AShellFliesFiveHundredUnitsASecondAlongItsOwnFacingWhateverItsTemplateSays) {
    Bullet* b = shell({0, 0}, 30);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->speed, 3.0f);
    const Vec2 dir{std::cos(30 * kDeg2Rad), std::sin(30 * kDeg2Rad)};
    // One physics step a frame: each carries the shell 500 x 0.02 = 10 units.
    for (int n = 1; n <= 6; ++n) {
        frame({}, 0.02f);
        const Vec2 p = b->object().position().xy();
        EXPECT_NEAR(p.x, dir.x * 10 * float(n), 1e-3f) << "step " << n;
        EXPECT_NEAR(p.y, dir.y * 10 * float(n), 1e-3f) << "step " << n;
    }
    EXPECT_FALSE(b->burst());
}

struct ObstacleCase {
    const char* name;
    const char* tag;
    int layer;
    bool trigger;
    bool bursts;
};

const ObstacleCase kObstacles[] = {
    {"a solid box", "", 0, false, true},
    {"ground", "Concrete", 11, false, true},
    {"something tagged as the vehicle, off its layer", "Vechicle", 0, false, true},
    {"a solid figure", "Character", 0, false, true},
    {"the vehicle layer", "", 9, false, false},
    {"a solid figure on the vehicle layer", "Character", 9, false, false},
    {"a trigger", "", 0, true, false},
    {"a trigger tagged almost right", "character", 0, true, false},
    {"a Character trigger", "Character", 0, true, true},
    {"a Character trigger on the vehicle layer", "Character", 9, true, true},
};

class Obstacle : public WeaponTest, public ::testing::WithParamInterface<ObstacleCase> {};

// A shell flies at a thing 20 units ahead, with a wall at 60 behind it: it bursts on the thing or
// flies through it to the wall, and bursts once either way, on the near face.
TEST_P(Obstacle, ShellBurstsOnTheFirstSolidThingOffTheVehicleLayerOrACharacterTrigger) {
    const ObstacleCase& oc = GetParam();
    thing(oc.tag, oc.layer, oc.trigger, Vec2{20, 0}, Vec2{1, 4});
    thing("", 0, false, Vec2{60, 0}, Vec2{1, 4});
    Bullet* b = shell({0, 0});
    Ref<Bullet> keep = b;
    for (int i = 0; i < 12; ++i) frame({}, 0.02f);
    auto bursts = named("Burst");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0]->position().x, oc.bursts ? 19.5f : 59.5f, 0.01f);
    EXPECT_NEAR(bursts[0]->position().y, 0, 0.01f);
    EXPECT_FALSE(keep) << "the shell is gone with its burst";
}

void PrintTo(const ObstacleCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Bullet, Obstacle, ::testing::ValuesIn(kObstacles),
                         [](const ::testing::TestParamInfo<ObstacleCase>& i) {
                             return "Case" + std::to_string(i.index);
                         });

TEST_F(WeaponTest, TheBurstComesOnTheNearerOfTwoThingsInOneStepAndGoesOneAndAHalfSecondsLater) {
    // Both lie within one step's flight (10 to 20); a thin plate first, a block behind it.
    thing("", 0, false, Vec2{14, 0.1f}, Vec2{0.1f, 1});
    thing("", 0, false, Vec2{17, 0}, Vec2{1, 4});
    shell({0, 0});
    frame({}, 0.02f);
    frame({}, 0.02f);
    auto bursts = named("Burst");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0]->position().x, 13.95f, 0.01f);
    run(1.4f);
    EXPECT_EQ(named("Burst").size(), 1u);
    run(0.2f);
    EXPECT_TRUE(named("Burst").empty());
}

TEST_F(WeaponTest, AShellGrazingAThingWithItsEdgeBurstsOnIt) {
    // The shell's centre passes 0.1 below the box; its edge (radius 0.15) does not.
    thing("", 0, false, Vec2{20, 0.6f}, Vec2{1, 1});
    shell({0, 0});
    for (int i = 0; i < 4; ++i) frame({}, 0.02f);
    auto bursts = named("Burst");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0]->position().x, 19.5f, 0.01f);
}

TEST_F(WeaponTest, AShellFiredFromInsideSomethingBurstsThereUnlessItIsTheVehicle) {
    thing("", 9, false, Vec2{0, 0}, Vec2{2, 2});    // the tank's own hull around the muzzle
    thing("", 0, false, Vec2{30, 30}, Vec2{2, 2});  // a crate pressed against the gun
    Ref<Bullet> free = shell({0, 0});
    Ref<Bullet> blocked = shell({30, 30}, 90);
    frame({}, 0.02f);
    frame({}, 0.02f);
    ASSERT_EQ(named("Burst").size(), 1u);
    EXPECT_NEAR(named("Burst")[0]->position().x, 30, 0.01f);
    EXPECT_NEAR(named("Burst")[0]->position().y, 30, 0.01f);
    EXPECT_FALSE(blocked);
    ASSERT_TRUE(free);
    EXPECT_GT(free->object().position().x, 15) << "the hull's shell flies on";
}

// ---- The burst ------------------------------------------------------------------------------------------

class BurstTest : public WeaponTest {
  protected:
    void SetUp() override {
        WeaponTest::SetUp();
        em->_explosion = parse(R"({ "name": "Burst", "components": [ { "type": "ShellBurst", "radius": 3 } ],
            "children": [ { "name": "Blast", "components": [
                { "type": "CircleCollider", "isTrigger": true, "radius": 3 },
                { "type": "PushField", "enabled": false, "forceMagnitude": 400, "forceAngle": 90,
                  "scaleByMass": true } ] } ] })",
                               "burst_with_blast");
        thing("", 0, false, Vec2{0, -1}, Vec2{60, 1});  // the ground the shell hits, top at -0.5
    }
    RigidBody* box(Vec2 at, int layer = 0, bool mounted = false) {
        SceneObject* o = ts.scene->createDetached("Box");
        o->setLayer(layer);
        o->setLocalPosition(Vec3{at, 0});
        auto* rb = o->add<RigidBody>();
        o->add<BoxCollider>()->setSize({0.5f, 0.5f});
        if (mounted) o->add<FixedJoint>();
        ts.scene->attach(o);
        return rb;
    }
    // A shell straight down onto the ground at x = 0.
    void burstAtOrigin() {
        shell({0, 4}, -90);
        frame({}, 0.02f);
        ASSERT_EQ(named("Burst").size(), 1u);
    }
};

TEST_F(BurstTest, ThrowsWhatIsInRangeAndTearsItsMountsButNotTheVehicles) {
    RigidBody* near = box({1.5f, -0.25f});
    RigidBody* far = box({8, -0.25f});
    RigidBody* mount = box({-1.5f, -0.25f}, 0, true);
    RigidBody* vehicle = box({0, 1.5f}, names::kLayerVehicle, true);
    frame({}, 0.02f);
    burstAtOrigin();
    for (int i = 0; i < 10; ++i) frame({}, 0.02f);
    EXPECT_GT(near->velocity().y, 5) << "the push field pulsed";
    EXPECT_NEAR(far->velocity().y, 0, 0.05f);
    EXPECT_EQ(mount->object().get<FixedJoint>(), nullptr) << "torn off its mount";
    EXPECT_NE(vehicle->object().get<FixedJoint>(), nullptr) << "the vehicle's own joints hold";
    // A tenth of a second, then the field is off again: the box slows as it rises.
    const float v = near->velocity().y;
    for (int i = 0; i < 15; ++i) frame({}, 0.02f);
    EXPECT_LT(near->velocity().y, v - 2);
}

TEST_F(BurstTest, SetsOffAnExplosiveCrateInRange) {
    SceneObject* crateObj = ts.scene->spawn(parse(R"({ "name": "Crate", "components": [
        { "type": "RigidBody", "mass": 1 }, { "type": "BoxCollider", "size": [1, 1] }, { "type": "Sprite" },
        { "type": "ItemsTnt", "maxForce": 1000000 } ] })",
                                                  "tnt"),
                                            Vec3{2, 0, 0});
    frame({}, 0.02f);
    ItemsTnt* crate = crateObj->get<ItemsTnt>();
    ASSERT_FALSE(crate->_on);
    burstAtOrigin();
    EXPECT_TRUE(crate->_on);
}

TEST_F(BurstTest, KnocksAWaitingFigureInRangeLooseAndLeavesOneBeyondIt) {
    Enemy* near = figure("\"noStatic\": false");
    root->setPosition(Vec3{-2, 1, 0});
    Enemy* far = figure("\"noStatic\": false");
    root->setPosition(Vec3{9, 1, 0});
    frame({}, 0.02f);
    ASSERT_FALSE(near->sleep);
    burstAtOrigin();
    EXPECT_TRUE(near->sleep);
    EXPECT_FALSE(far->sleep);
}

}  // namespace
}  // namespace wl::test
