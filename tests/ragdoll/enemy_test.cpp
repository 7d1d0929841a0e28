// The figure root: creation, freezing and release, the trigger hit, running and hanging, voice.
#include <gtest/gtest.h>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/animator.h"
#include "ragdoll_fixture.h"

namespace wl::test {
namespace {

using EnemyTest = RagdollTest;

// One row of the creation table: enemy is text that goes into the figure's Enemy component, and
// the other three are the state expected once figure() returns, before the test runs a frame of
// its own.
struct CreationCase {
    const char* enemy;
    bool frozen, sleep, live;
};

class FigureCreationTest : public RagdollTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(FigureCreationTest, FlagsDecideFrozenKnockedAndAlive) {
    managers();
    Enemy* e = figure(GetParam().enemy);
    // Freezing takes two settings on a body, kinematic and no gravity, and both are checked on
    // each one. The trace puts the part's name into a failure, which the loop alone would not
    // show.
    for (auto* rb : root->getAllInChildren<RigidBody>(true)) {
        SCOPED_TRACE(rb->object().name());
        EXPECT_EQ(rb->isKinematic(), GetParam().frozen);
        EXPECT_FLOAT_EQ(rb->gravityScale(), GetParam().frozen ? 0.0f : 1.0f);
    }
    EXPECT_EQ(e->sleep, GetParam().sleep);
    EXPECT_EQ(e->live, GetParam().live);
    EXPECT_EQ(torso->_enemy.get(), e);
    EXPECT_EQ(arm->_enemy.get(), e);
    EXPECT_EQ(arm->_forceBounce, 5.0f);
    EXPECT_EQ(arm->_iManager.get(), gm);
    EXPECT_EQ(arm->_eManager.get(), em);
    EXPECT_EQ(arm->_game_controller.get(), gc);
    // The hinge limits as laid out, lower then upper. UpdateJoint starts from this pair each time
    // it re-bases the hinge, so it must keep the unturned values.
    EXPECT_EQ(arm->hingeRot, (Vec2{-30, 60}));
    // The bone starts hidden and a fracture shows it. The fallen figure's test further down reads
    // activeSelf as proof of a break, which only works from this starting state.
    EXPECT_FALSE(arm->_bone->activeSelf());
    EXPECT_FALSE(torso->_joint);
}

// The flags lead to separate states: sedan gives a figure that is loose and already knocked,
// noStatic one that is loose but not knocked, and adding _fallen clears live while sleep stays
// false.
INSTANTIATE_TEST_SUITE_P(Flags, FigureCreationTest,
                         ::testing::Values(CreationCase{"", true, false, true},
                                           CreationCase{"\"noStatic\": true", false, false, true},
                                           CreationCase{"\"sedan\": true", false, true, true},
                                           CreationCase{"\"hang\": true", false, false, true},
                                           CreationCase{"\"noStatic\": true, \"_fallen\": true", false, false,
                                                        false}));

TEST_F(EnemyTest, FigureNeverCollidesWithItselfAndGetsAQuietVoice) {
    managers();
    Enemy* e = figure();
    auto colliders = root->getAllInChildren<Collider>(true);
    ASSERT_EQ(colliders.size(), 2u);
    // Two colliders make one pair, so this single check covers the whole figure.
    EXPECT_TRUE(ts.scene->module<PhysicsWorld>().isIgnoring(colliders[0], colliders[1]));
    ASSERT_TRUE(e->_audio);
    EXPECT_EQ(e->_audio->priority, 200);
    EXPECT_FALSE(e->_audio->playOnCreate);
    EXPECT_FALSE(e->_audio->mute);
    EXPECT_EQ(root->getAll<AudioSource>().size(), 1u);
}

TEST_F(EnemyTest, FigureOnTheMainMenuIsSilent) {
    managers(0, 0, true, /*mainMenu=*/true);
    Enemy* e = figure();
    EXPECT_TRUE(e->_audio->mute);
}

TEST_F(EnemyTest, FrozenFigureKeepsItsLayerTwelvePartsAsTheyAre) {
    managers();
    std::string text = twoPartFigure("");
    // 17 is the length of the searched text with its quotes, colon and space: 6 + 1 + 1 + 9. A
    // wrong count would leave part of the old name behind or eat into what follows it.
    text.replace(text.find("\"name\": \"spine2a\""), 17, "\"name\": \"spine2a\", \"layer\": 12");
    root = spawnFigure(text);
    ts.frame();
    EXPECT_FALSE(root->findChild("spine2a")->get<RigidBody>()->isKinematic());
    EXPECT_FLOAT_EQ(root->findChild("spine2a")->get<RigidBody>()->gravityScale(), 1);
    EXPECT_TRUE(root->findChild("Hand_r")->get<RigidBody>()->isKinematic());
    root->get<Enemy>()->WakeUpEnemy(false);
    // 0.5 is a marker that neither freezing (0) nor release (1) would write. Finding it unchanged
    // after WakeUpEnemy(true) shows that the layer 12 part was skipped.
    root->findChild("spine2a")->get<RigidBody>()->setGravityScale(0.5f);
    root->get<Enemy>()->WakeUpEnemy(true);
    EXPECT_FLOAT_EQ(root->findChild("spine2a")->get<RigidBody>()->gravityScale(), 0.5f);
}

struct PitchCase {
    float timeScale, pitch;
};

class VoicePitchTest : public RagdollTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(VoicePitchTest, SlowGameLowersTheVoiceDownToPointFour) {
    Enemy* e = figure();  // no game manager: nothing else sets the time scale
    ts.services.time.timeScale = GetParam().timeScale;
    ts.frame();
    EXPECT_FLOAT_EQ(e->_pitch, GetParam().pitch);
    EXPECT_FLOAT_EQ(e->_audio->pitch, GetParam().pitch);
}

// The pitch follows the time scale only between 0.4 and 1: 0.7 passes through, 0.2 and a stopped
// game's 0 are raised to 0.4, and 2 is cut to 1.
INSTANTIATE_TEST_SUITE_P(Scales, VoicePitchTest,
                         ::testing::Values(PitchCase{0.2f, 0.4f}, PitchCase{1, 1}, PitchCase{0.7f, 0.7f},
                                           PitchCase{0, 0.4f}, PitchCase{2, 1}));

TEST_F(EnemyTest, LiveFigureHitByATriggerCriesOnceSlowsTimeAndFallsLoose) {
    managers();
    // The trigger sits where the figure's own collider will be: the first step reports the overlap.
    thing("Vechicle", 9, /*trigger=*/true, Vec2{0, 5}, Vec2{2, 2});
    root = runner({0, 5, 0});
    Enemy* e = root->get<Enemy>();
    ASSERT_TRUE(e->live);
    // Three frames of a 60th last 50 ms, which at 50 physics steps a second holds at least two
    // steps, so the overlap arrives through physics itself. Score and voice must still count a
    // single hit.
    ts.frames(3);
    EXPECT_EQ(gm->scoreUdary, 1);
    EXPECT_EQ(e->_audio->playRequests(), 1u);
    // Either cry is accepted, so the test does not depend on which one is picked.
    EXPECT_TRUE(e->_audio->clip == ClipRef{"cry1"} || e->_audio->clip == ClipRef{"cry2"});
    EXPECT_TRUE(gm->slowMo);
    EXPECT_FALSE(e->live);
    EXPECT_TRUE(e->sleep);
    EXPECT_FALSE(e->anim);
    EXPECT_TRUE(e->offRun);
    EXPECT_FALSE(root->get<Animator>()->enabled());
    EXPECT_FALSE(root->get<CapsuleCollider>()->enabled());
    EXPECT_FALSE(root->get<RigidBody>());
    // Another trigger once the burst is over: the figure is no longer live.
    runGame(1);
    // The first burst has to be over here, or the last check could not tell an old slow motion
    // from a new one.
    ASSERT_FALSE(gm->slowMo);
    // Calling the handler directly leaves physics out. The thing has the tag and layer that scored
    // before, so it is the figure's own state that turns it away.
    e->onTriggerBegin(*thing("Vechicle", 9, true)->get<Collider>());
    EXPECT_EQ(gm->scoreUdary, 1);
    EXPECT_EQ(e->_audio->playRequests(), 1u);
    EXPECT_FALSE(gm->slowMo);
}

struct IgnoredCase {
    const char* tag;
    int layer;
};

class IgnoredTriggerTest : public RagdollTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredTriggerTest, GroundOtherFiguresAndLayerFourteenDoNotHit) {
    managers();
    Enemy* e = figure("");
    e->onTriggerBegin(*thing(GetParam().tag, GetParam().layer, true)->get<Collider>());
    EXPECT_TRUE(e->live);
    EXPECT_FALSE(e->sleep);
    EXPECT_EQ(gm->scoreUdary, 0);
    EXPECT_EQ(e->_audio->playRequests(), 0u);
}

// Vechicle on layer 14 carries the same tag that scores on layer 9 in the test above, so in that
// row the layer makes the difference.
INSTANTIATE_TEST_SUITE_P(Things, IgnoredTriggerTest,
                         ::testing::Values(IgnoredCase{"Concrete", 0}, IgnoredCase{"Enemy", 0},
                                           IgnoredCase{"Vechicle", 14}, IgnoredCase{"Untagged", 14}));

TEST_F(EnemyTest, FallenFigureScoresNoTriggerHitAndItsFractureStartsNoSlowMotion) {
    managers();
    Enemy* e = figure("\"noStatic\": true, \"_fallen\": true", "spine1");
    // Two frames of a 60th last 33 ms, longer than one 20 ms physics step, so the push has shown
    // up in the part's velocity by the next checks.
    ts.frames(2);
    EXPECT_TRUE(ts.services.log.contains("Here add 500f"));
    // The push of 500 lifts the part against gravity in the first step.
    EXPECT_GT(arm->object().get<RigidBody>()->velocity().y, 0);
    e->onTriggerBegin(*thing("Vechicle", 9, true)->get<Collider>());
    EXPECT_EQ(gm->scoreUdary, 0);
    EXPECT_EQ(e->_audio->playRequests(), 0u);
    EXPECT_FALSE(gm->slowMo);
    // The figure was created with sleep false, as the last creation row shows, so it has been
    // knocked since then even though no hit was scored.
    EXPECT_TRUE(e->sleep);
    // RedAlert takes a squared speed: 10000 stands for 100 units a second. The bone is checked
    // first to prove that the part did break, so the missing slow motion is not just a missing
    // fracture.
    arm->startRoutine(arm->RedAlert(10000));
    EXPECT_TRUE(arm->_bone->activeSelf());
    EXPECT_FALSE(gm->slowMo);
}

// The counterpart of the test above: same flags, another part name. Without the push only gravity
// acts, and the vertical speed is negative after the same two frames.
TEST_F(EnemyTest, PushGoesOnlyToSpineOneOfAFallenFigure) {
    managers();
    figure("\"noStatic\": true, \"_fallen\": true", "Hand_l");
    ts.frames(2);
    EXPECT_FALSE(ts.services.log.contains("Here add 500f"));
    EXPECT_LT(arm->object().get<RigidBody>()->velocity().y, 0);
}

TEST_F(EnemyTest, OffRunRunsOnceAndKnockingOperationsOnlyKnockOnce) {
    managers();
    root = runner({0, 5, 0});
    ts.frame();
    Enemy* e = root->get<Enemy>();
    ASSERT_TRUE(e->anim);
    ASSERT_FALSE(e->sleep);
    e->OnAwake();
    EXPECT_TRUE(e->sleep);
    EXPECT_TRUE(e->offRun);
    EXPECT_FALSE(e->anim);
    EXPECT_FALSE(root->get<Animator>()->enabled());
    // The knock switches the animator off at once, but the body is only expected to be gone after
    // a frame.
    ts.frame();
    EXPECT_FALSE(root->get<RigidBody>());
    // Later calls find the figure knocked and OffRun done: nothing is switched off again.
    root->get<Animator>()->setEnabled(true);
    root->get<CapsuleCollider>()->setEnabled(true);
    // The animator and collider were switched on again as markers: a second pass through the
    // switching-off code would turn them off. OffRun is tried directly and through the two
    // operations that knock.
    e->OffRun();
    e->UpStandStick();
    e->OnAwake();
    EXPECT_TRUE(root->get<Animator>()->enabled());
    EXPECT_TRUE(root->get<CapsuleCollider>()->enabled());
}

TEST_F(EnemyTest, UpStandStickKnocksAFrozenFigure) {
    managers();
    Enemy* e = figure("");
    e->UpStandStick();
    EXPECT_TRUE(e->sleep);
    // Set even though this figure was not built as a runner, so offRun alone does not tell that a
    // figure used to run.
    EXPECT_TRUE(e->offRun);
    EXPECT_FALSE(arm->object().get<RigidBody>()->isKinematic());
}

struct JointCase {
    float rotation;
    float curRotZ, lower, upper;
};

class UpdateJointTest : public RagdollTest, public ::testing::WithParamInterface<JointCase> {};

TEST_P(UpdateJointTest, LimitsAreReBasedOnThePartsRotation) {
    managers();
    figure("");
    arm->object().setRotation(GetParam().rotation);
    arm->UpdateJoint();
    EXPECT_NEAR(arm->curRotZ, GetParam().curRotZ, 1e-3);
    AngleLimits l = arm->object().get<HingeJoint>()->limits();
    EXPECT_NEAR(l.lower, GetParam().lower, 1e-3);
    EXPECT_NEAR(l.upper, GetParam().upper, 1e-3);
    // Again from the laid-out limits, not from the last ones.
    arm->UpdateJoint();
    // Building on the previous result would give 30 instead of 0 in the first row. The unturned
    // row could not show the difference.
    EXPECT_NEAR(arm->object().get<HingeJoint>()->limits().lower, GetParam().lower, 1e-3);
}

// Both limits move by the rotation counted from 0 to 360. A turn of -30 counts as 330, so -30 to
// 60 becomes 300 to 390, while a turn of 30 gives 0 to 90.
INSTANTIATE_TEST_SUITE_P(Rotations, UpdateJointTest,
                         ::testing::Values(JointCase{30, 30, 0, 90}, JointCase{0, 0, -30, 60},
                                           JointCase{-30, 330, 300, 390}));

TEST_F(EnemyTest, PartWithoutHingeIsLeftAloneByUpdateJoint) {
    managers();
    figure("");
    // The part is turned so that a curRotZ of 0 means something: at rotation 0 the check would
    // pass even if the angle had been read.
    torso->object().setRotation(45);
    torso->UpdateJoint();
    EXPECT_EQ(torso->curRotZ, 0);
}

}  // namespace
}  // namespace wl::test
