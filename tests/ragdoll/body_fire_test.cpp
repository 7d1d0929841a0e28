// Oil sets a part alight for five seconds, except the parts that never burn.
#include <gtest/gtest.h>

#include "ragdoll_fixture.h"

namespace wl::test {
namespace {

// One part name and whether oil sets a part of that name alight.
struct FireCase {
    const char* part;
    bool burns;
};

class BodyFireTest : public RagdollTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(BodyFireTest, OilLightsThePartUnlessItIsOneThatNeverBurns) {
    managers();
    // The arm is given the name under test, so the cases differ in nothing else.
    figure("", GetParam().part);
    arm->onTriggerBegin(*thing("Oil", 0, true)->get<Collider>());
    SceneObject* flame = arm->object().findChild("StickFire");
    EXPECT_EQ(flame != nullptr, GetParam().burns);
    // The part's own reference has to agree with the scene: set with a flame, empty without one.
    EXPECT_EQ(bool(arm->_fire), GetParam().burns);
    if (flame) {
        EXPECT_EQ(flame->localPosition(), (Vec3{0, 0, 0}));
    }
}

// The names are matched whole and by case: spine2 stays unlit while spine1 and Spine2 burn.
INSTANTIATE_TEST_SUITE_P(Parts, BodyFireTest,
                         ::testing::Values(FireCase{"Hand_r", true}, FireCase{"Head", true},
                                           FireCase{"spine1", true}, FireCase{"nice", false},
                                           FireCase{"foot_low2", false}, FireCase{"spine2", false},
                                           FireCase{"Spine2", true}));

using BodyFireRhythmTest = RagdollTest;

// Leaves out flames already marked for removal, which can still be among the children.
int flames(SceneObject& part) {
    int n = 0;
    for (SceneObject* c : part.children())
        if (c->name() == "StickFire" && !c->removing()) ++n;
    return n;
}

TEST_F(BodyFireRhythmTest, PartBurnsOncePerFiveSecondsAndOnlyFromOil) {
    managers();
    figure("");
    SceneObject* oil = thing("Oil", 0, true);
    arm->onTriggerBegin(*thing("Fire", 0, true)->get<Collider>());
    EXPECT_EQ(flames(arm->object()), 0);
    arm->onTriggerBegin(*oil->get<Collider>());
    // A second touch while burning adds no second flame.
    arm->onTriggerBegin(*oil->get<Collider>());
    EXPECT_EQ(flames(arm->object()), 1);
    runGame(4.9f);
    // This late touch must not extend the fire: if it restarted the five seconds, the flame would
    // still be there at 5.1 s.
    arm->onTriggerBegin(*oil->get<Collider>());
    EXPECT_EQ(flames(arm->object()), 1);
    runGame(0.2f);
    EXPECT_EQ(flames(arm->object()), 0);
    EXPECT_FALSE(arm->_fire);
    // With the old flame gone and the reference empty, oil can light the part again.
    arm->onTriggerBegin(*oil->get<Collider>());
    EXPECT_EQ(flames(arm->object()), 1);
    // Fire hurts nobody here.
    EXPECT_EQ(gm->scoreUdary + gm->scorePerelomy + gm->scoreBodyParts, 0);
    EXPECT_FALSE(arm->attack);
}

TEST_F(BodyFireRhythmTest, PartFallingIntoAnOilPuddleCatchesFire) {
    managers();
    // The puddle is where the arm is: the first physics step reports it.
    thing("Oil", 0, true, Vec2{0, 4.3f}, Vec2{2, 2});
    // No handler is called by hand here. The figure is spawned unfrozen and physics has to report
    // the overlap, for the torso as well as the arm.
    figure("\"noStatic\": true");
    ts.frames(3);
    EXPECT_EQ(flames(arm->object()), 1);
    EXPECT_EQ(flames(torso->object()), 1);
}

TEST_F(BodyFireRhythmTest, NoFireWithoutAFireTemplate) {
    managers();
    figure("");
    // Cleared after the figure exists, so the part has to look the template up when it touches the
    // oil.
    em->_stickFire = {};
    arm->onTriggerBegin(*thing("Oil", 0, true)->get<Collider>());
    EXPECT_EQ(flames(arm->object()), 0);
}

}  // namespace
}  // namespace wl::test
