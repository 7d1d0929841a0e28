// What one contact of a part does: strength, tear-off, release, knock, blood, dust and the flash.
#include <gtest/gtest.h>

#include "engine/physics/distance_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "ragdoll_fixture.h"

namespace wl::test {
namespace {

using BodyContactTest = RagdollTest;

TEST_F(BodyContactTest, StrengthIsNormalSpeedTimesMassAndSurvivesAContactWithoutPoints) {
    managers();
    figure();
    SceneObject* wall = thing("Concrete");
    // Sideways normal: only the part of the velocity along it counts, whatever its sign.
    arm->onContactBegin(contact(*arm, *wall, {-3, 4}, 0.5f, {1, 2}, {1, 0}));
    EXPECT_FLOAT_EQ(arm->silaUdara, 1.5f);
    arm->onContactBegin(contact(*arm, *wall, {0, -30}, 1, {1, 2}, {0, 1}, false));
    EXPECT_FLOAT_EQ(arm->silaUdara, 1.5f);
}

struct TearCase {
    float speed;
    bool torn;
};

class TearOffTest : public RagdollTest, public ::testing::WithParamInterface<TearCase> {};

TEST_P(TearOffTest, AboveFifteenThePartLeavesOnce) {
    managers();
    figure();
    SceneObject* ground = thing("Concrete");
    HingeJoint* joint = arm->object().get<HingeJoint>();
    ASSERT_TRUE(joint);
    arm->onContactBegin(contact(*arm, *ground, {0, -GetParam().speed}, 1));
    EXPECT_EQ(gm->scoreBodyParts, GetParam().torn ? 1 : 0);
    EXPECT_EQ(joint->enabled(), !GetParam().torn);
    // The blood of a tear-off comes out where the part is, not at the contact point.
    if (GetParam().torn) {
        auto spilt = named("Blood");
        ASSERT_EQ(spilt.size(), 2u);  // one where the part is, one at the point (the hit bleeds too)
        EXPECT_EQ(spilt[0]->position().xy(), arm->object().position().xy());
        EXPECT_EQ(spilt[1]->position().xy(), (Vec2{1, 2}));
    }
    // A harder contact: the part that held tears now; the part already torn finds no hinge any more.
    arm->onContactBegin(contact(*arm, *ground, {0, -40}, 1));
    EXPECT_EQ(gm->scoreBodyParts, 1);
    ts.frame();
    EXPECT_FALSE(arm->object().get<HingeJoint>());
    // Gone 5 s of game time later (the fracture's slow motion stretches them).
    runGame(4.9f);
    EXPECT_TRUE(root->findChild("Hand_r"));
    runGame(0.2f);
    EXPECT_FALSE(root->findChild("Hand_r"));
}

INSTANTIATE_TEST_SUITE_P(Strengths, TearOffTest,
                         ::testing::Values(TearCase{15.0f, false}, TearCase{15.01f, true}));

TEST_F(BodyContactTest, PartWithoutHingeIsNeverTornOff) {
    managers();
    figure();
    torso->onContactBegin(contact(*torso, *thing("Concrete"), {0, -100}, 2));
    EXPECT_EQ(gm->scoreBodyParts, 0);
    runGame(6);
    EXPECT_TRUE(root->findChild("spine2a"));
}

TEST_F(BodyContactTest, WeakContactRefreshesKnocksAndBleedsOnSawsButNothingElse) {
    managers();
    Enemy* e = figure("");  // frozen in its pose
    ASSERT_FALSE(e->sleep);
    gm->curTransport = 4;
    SceneObject* saw = thing("Saw");
    arm->onContactBegin(contact(*arm, *saw, {0, -0.75f}, 1, {3, 4}));
    EXPECT_EQ(arm->curTransport, 4);
    EXPECT_TRUE(e->sleep);
    EXPECT_FALSE(arm->object().get<RigidBody>()->isKinematic());
    auto spilt = named("Blood");
    ASSERT_EQ(spilt.size(), 1u);
    EXPECT_EQ(spilt[0]->position().xy(), (Vec2{3, 4}));
    EXPECT_FALSE(arm->attack);
    EXPECT_TRUE(named("Dust").empty());
    // Saw blood goes after 1.5 s.
    runGame(1.45f);
    EXPECT_EQ(named("Blood").size(), 1u);
    runGame(0.1f);
    EXPECT_TRUE(named("Blood").empty());
}

TEST_F(BodyContactTest, GroundDoesNotWakeAFrozenFigureAnythingElseDoes) {
    managers();
    Enemy* e = figure("");
    RigidBody* rb = arm->object().get<RigidBody>();
    ASSERT_TRUE(rb->isKinematic());
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0);
    arm->onContactBegin(contact(*arm, *thing("Concrete"), {0, -9}, 1));
    EXPECT_FALSE(e->sleep);
    EXPECT_TRUE(rb->isKinematic());
    arm->onContactBegin(contact(*arm, *thing("Vechicle", 9), {0, 0}, 1));
    EXPECT_TRUE(e->sleep);
    EXPECT_TRUE(e->offRun);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_FLOAT_EQ(rb->gravityScale(), 1);
}

// Which effects a contact of a given strength spawns at its point, and whether it flashes.
struct EffectCase {
    float strength;
    int blood, dust;
    bool flash;
};

class ContactEffectsTest : public RagdollTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(ContactEffectsTest, ThresholdsAreMultiplesOfTheImpactScale) {
    managers();
    figure();
    torso->onContactBegin(contact(*torso, *thing("Concrete"), {0, -GetParam().strength / 2}, 2));
    EXPECT_EQ(int(named("Blood").size()), GetParam().blood);
    EXPECT_EQ(int(named("Dust").size()), GetParam().dust);
    EXPECT_EQ(torso->attack, GetParam().flash);
}

INSTANTIATE_TEST_SUITE_P(Strengths, ContactEffectsTest,
                         ::testing::Values(EffectCase{0.75f, 0, 0, false}, EffectCase{0.76f, 0, 0, true},
                                           EffectCase{2.5f, 0, 0, true}, EffectCase{2.52f, 0, 1, true},
                                           EffectCase{5.0f, 0, 1, true}, EffectCase{5.02f, 1, 1, true}));

TEST_F(BodyContactTest, HitDuringTheFlashStillTearsReleasesAndSawBleedsButScoresNothing) {
    managers(2, 1);
    Enemy* e = figure("\"noStatic\": true, \"hang\": true");
    arm->onContactBegin(contact(*arm, *thing("Concrete"), {0, -1}, 1));
    ASSERT_TRUE(arm->attack);
    ASSERT_TRUE(e->hang);
    // v = 3600 would book 1 hit and 4 fracture points on this level and vehicle; during the flash it books
    // none.
    arm->onContactBegin(contact(*arm, *thing("Saw"), {0, -60}, 1, {7, 7}));
    EXPECT_EQ(gm->scoreUdary, 0);
    EXPECT_EQ(gm->scorePerelomy, 0);
    EXPECT_EQ(gm->scoreBodyParts, 1);
    EXPECT_FALSE(e->hang);
    EXPECT_TRUE(named("Dust").empty());
    // Saw blood at the point and tear-off blood at the part; no contact-point bleeding.
    EXPECT_EQ(named("Blood").size(), 2u);
}

struct ReleaseCase {
    float strength;
    bool released;
};

class HangReleaseTest : public RagdollTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(HangReleaseTest, HangingFigureLetsGoAboveTwo) {
    managers();
    SceneObject* hook = ts.scene->createObject("Hook");
    hook->setPosition({0, 8, 0});
    hook->add<RigidBody>()->setBodyType(BodyType::Static);
    root = spawnFigure(twoPartFigure("\"hang\": true"), {0, 5, 0});
    // Held by a rope at the torso and a weld at the arm, as a vehicle would hold its rider.
    auto* rope = root->findChild("spine2a")->add<DistanceJoint>();
    rope->setConnectedBody(hook->get<RigidBody>());
    auto* weld = root->findChild("Hand_r")->add<FixedJoint>();
    weld->setConnectedBody(hook->get<RigidBody>());
    // And a bare holder body welded to the hook and the torso, as a seat belt is.
    SceneObject* belt = ts.scene->createDetached("Belt");
    belt->setLocalPosition({0, 5.5f, 0});
    belt->add<RigidBody>();
    belt->add<FixedJoint>()->setConnectedBody(hook->get<RigidBody>());
    belt->add<FixedJoint>()->setConnectedBody(root->findChild("spine2a")->get<RigidBody>());
    ts.scene->attach(belt, root);
    ts.frame();
    Enemy* e = root->get<Enemy>();
    arm = root->findChild("Hand_r")->get<Body>();
    ASSERT_TRUE(e->hang);
    ASSERT_FALSE(arm->object().get<RigidBody>()->isKinematic());
    arm->onContactBegin(contact(*arm, *thing("Concrete"), {0, -GetParam().strength}, 1));
    EXPECT_EQ(e->hang, !GetParam().released);
    ts.frame();
    EXPECT_EQ(root->getAllInChildren<DistanceJoint>(true).empty(), GetParam().released);
    EXPECT_EQ(root->getAllInChildren<FixedJoint>(true).empty(), GetParam().released);
    EXPECT_EQ(root->getAllInChildren<HingeJoint>(true).size(), 1u);
    EXPECT_EQ(root->findChild("Belt") == nullptr, GetParam().released) << "a let-go holder does not fall for ever";
    EXPECT_NE(root->findChild("spine2a"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Strengths, HangReleaseTest,
                         ::testing::Values(ReleaseCase{2.0f, false}, ReleaseCase{2.01f, true}));

TEST_F(BodyContactTest, BloodSwitchOffSpawnsNoBloodButCountsTheTearOff) {
    managers(0, 0, /*onBlood=*/false);
    figure();
    arm->onContactBegin(contact(*arm, *thing("Saw"), {0, -30}, 1));
    EXPECT_TRUE(named("Blood").empty());
    EXPECT_EQ(gm->scoreBodyParts, 1);
    EXPECT_EQ(named("Dust").size(), 1u);
    EXPECT_TRUE(arm->attack);
}

TEST_F(BodyContactTest, BloodOnWithoutBloodTemplateStopsTheTearOffAndTheBleeding) {
    managers(0, 0, true, false, /*withBlood=*/false);
    figure();
    HingeJoint* joint = arm->object().get<HingeJoint>();
    // The tear-off stops after the hinge is off: no count, no removal, no dust, no flash.
    arm->onContactBegin(contact(*arm, *thing("Concrete"), {0, -20}, 1));
    EXPECT_FALSE(joint->enabled());
    EXPECT_EQ(gm->scoreBodyParts, 0);
    EXPECT_TRUE(named("Dust").empty());
    EXPECT_FALSE(arm->attack);
    // Bleeding strength on a part without hinge: stops before dust and flash too.
    torso->onContactBegin(contact(*torso, *thing("Concrete"), {0, -3}, 2));
    EXPECT_TRUE(named("Dust").empty());
    EXPECT_FALSE(torso->attack);
    // Below the bleeding strength nothing is missing: dust and flash.
    torso->onContactBegin(contact(*torso, *thing("Concrete"), {0, -2}, 2));
    EXPECT_EQ(named("Dust").size(), 1u);
    EXPECT_TRUE(torso->attack);
    runGame(6);
    EXPECT_TRUE(root->findChild("Hand_r"));
    EXPECT_EQ(gm->scoreBodyParts, 0);
}

TEST_F(BodyContactTest, FlashEndsByLettingGoOfAFixedJointAfterARealKnock) {
    managers();
    SceneObject* seat = ts.scene->createObject("Seat");
    seat->add<RigidBody>()->setBodyType(BodyType::Static);
    root = spawnFigure(twoPartFigure("\"sedan\": true"), {0, 5, 0});
    auto* weld = root->findChild("spine2a")->add<FixedJoint>();
    weld->setConnectedBody(seat->get<RigidBody>());
    ts.frame();
    torso = root->findChild("spine2a")->get<Body>();
    torso->onContactBegin(contact(*torso, *thing("Concrete"), {0, -0.5f}, 2));  // strength 1: flashes
    ASSERT_TRUE(torso->attack);
    runGame(1.5f);
    EXPECT_FALSE(torso->attack);
    EXPECT_TRUE(root->findChild("spine2a")->get<FixedJoint>());  // 1 is not above 1
    torso->onContactBegin(contact(*torso, *thing("Concrete"), {0, -0.6f}, 2));
    runGame(1.5f);
    EXPECT_FALSE(root->findChild("spine2a")->get<FixedJoint>());
}

}  // namespace
}  // namespace wl::test

namespace wl::test {
namespace {

TEST_F(BodyContactTest, PartOutsideAFigureSaysSoAndTakesContactsWithoutHarm) {
    managers();
    SceneObject* lone = ts.scene->createDetached("Hand_r");
    lone->add<RigidBody>();
    lone->add<BoxCollider>();
    lone->add<Body>();
    ts.scene->attach(lone);
    ts.frame();
    Body* b = lone->get<Body>();
    EXPECT_TRUE(ts.services.log.contains("is not below a figure"));
    b->onContactBegin(contact(*b, *thing("Saw"), {0, -30}, 1));
    EXPECT_EQ(gm->scoreBodyParts, 0);  // no figure, no game manager reached through it
    EXPECT_TRUE(b->attack);
}

}  // namespace
}  // namespace wl::test
