/*
 * Runs RigidBody through a real Box2D world: switching between dynamic and kinematic, forces and
 * moves, losing and regaining a body, leaving the simulation, sleep, and refused values. Each test
 * builds its own scene, changes a body through its component, advances the world by steps or
 * seconds, and then compares poses and velocities. What matters throughout is timing: some calls
 * show at once, others only after the next step.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/physics/capsule_collider.h"
#include "physics_fixture.h"

using namespace wl;
using wl::test::PhysicsScene;

namespace {

// Gravity is the one setting changed; the rest go in as a default PhysicsSettings. Without it, the
// exact velocity and position checks would also have to account for falling.
void noGravity(PhysicsScene& ts) {
    PhysicsSettings s;
    s.gravity = {0, 0};
    ts.world().applySettings(s);
}

}  // namespace

TEST(Bodies, KinematicFreezesAFigureAndReleasingDropsIt) {
    PhysicsScene ts;
    ts.ground();
    auto* rb = ts.box({0, 5})->get<RigidBody>();
    ts.steps(10);
    ASSERT_LT(rb->velocity().y, -1);
    rb->setKinematic(true);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->velocity().y, 0) << "it stops";
    float y = rb->position().y;
    // This force must be dropped, not stored: the body has to stay put now and fall normally once
    // it is dynamic again.
    rb->addForce({0, 1000});
    ts.seconds(1);
    EXPECT_EQ(rb->position().y, y) << "no gravity, no forces";
    // A dynamic body that hits the kinematic one does not move it.
    SceneObject* hit = ts.box({0, y + 3});
    ts.seconds(1);
    EXPECT_EQ(rb->position().y, y);
    // Both boxes are 1 unit high, so resting centres are 0.5 + 0.5 = 1 apart.
    EXPECT_NEAR(hit->position().y, y + 1, 0.05f) << "it lands on the frozen body";
    rb->setKinematic(false);
    EXPECT_EQ(rb->bodyType(), BodyType::Dynamic);
    // The mass set before the freeze has to survive the change to kinematic and back.
    EXPECT_EQ(rb->mass(), 1);
    ts.seconds(2);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f) << "released, it falls to the ground";
}

TEST(Bodies, ForceActsForOneStepAndImpulseAtOnce) {
    PhysicsScene ts;
    noGravity(ts);
    auto* rb = ts.box({0, 0}, {1, 1}, 2)->get<RigidBody>();
    rb->addForce({100, 0});
    ts.steps(1);
    // Force over mass times the step: 100 / 2 = 50 units/s², which over one 0.02 s step gives the
    // velocity of 1 expected below.
    EXPECT_NEAR(rb->velocity().x, 100.0f / 2 * PhysicsScene::kStep, 1e-5f);
    ts.steps(5);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f) << "the force is gone after its step";
    rb->addImpulse({0, 4});
    // Read without a step in between: 4 / 2 = 2.
    EXPECT_NEAR(rb->velocity().y, 2, 1e-5f) << "an impulse changes the velocity at once";
    // Forces added before the body exists act at its first step.
    SceneObject* o = ts.scene->createDetached("Early");
    auto* early = o->add<RigidBody>();
    early->addForce({0, 50});
    early->addImpulse({1, 0});
    o->add<BoxCollider>();
    ts.scene->attach(o);
    // The impulse shows as soon as attaching creates the body, while the force still waits for the
    // step below.
    EXPECT_NEAR(early->velocity().x, 1, 1e-5f);
    ts.steps(1);
    EXPECT_NEAR(early->velocity().y, 50 * PhysicsScene::kStep, 1e-5f);
    // A force off the centre also turns it.
    auto* spin = ts.box({10, 0})->get<RigidBody>();
    // Pushing up 0.5 to the right of the centre gives a counter-clockwise turn, which is positive.
    spin->addForceAtPosition({0, 10}, {10.5f, 0});
    ts.steps(1);
    EXPECT_GT(spin->angularVelocity(), 0);
}

TEST(Bodies, MovePositionHappensAtTheNextStep) {
    PhysicsScene ts;
    noGravity(ts);
    SceneObject* o = ts.box({0, 0});
    auto* rb = o->get<RigidBody>();
    rb->setVelocity({0, 1});
    rb->movePosition({0.5f, 0});
    EXPECT_EQ(rb->position().x, 0) << "not before the step";
    ts.steps(1);
    EXPECT_NEAR(rb->position().x, 0.5f, 1e-5f);
    // The body's own velocity of 1 is set aside during the move, or y would be 0.02 here; it is
    // back afterwards.
    EXPECT_NEAR(rb->position().y, 0, 1e-5f);
    EXPECT_NEAR(o->position().x, 0.5f, 1e-5f) << "and the object follows";
    EXPECT_NEAR(rb->velocity().y, 1, 1e-5f) << "it keeps the velocity it had";
    EXPECT_NEAR(rb->velocity().x, 0, 1e-5f);
    rb->moveRotation(30);
    ts.steps(1);
    EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
    // A long move is a jump there.
    rb->movePosition({40, 40});
    // Box2D limits how far velocity can carry a body in one step, so a move this long has to place
    // the body directly.
    ts.steps(1);
    EXPECT_NEAR(rb->position().x, 40, 1e-4f);
    // A kinematic runner is carried by repeated moves and pushes what is in its way.
    SceneObject* runner = ts.box({-10, 0}, {1, 1}, 1, "Runner");
    auto* rr = runner->get<RigidBody>();
    rr->setKinematic(true);
    SceneObject* crate = ts.box({-8, 0}, {1, 1}, 1, "Crate");
    for (int i = 0; i < 50; ++i) {
        // Each target is built from the current position, so every move needs its own step to add
        // up: 50 * 0.1 takes the runner from -10 to -5.
        rr->movePosition(rr->position() + Vec2{0.1f, 0});
        ts.steps(1);
    }
    EXPECT_NEAR(rr->position().x, -5, 1e-3f);
    // The runner's right edge ends at -4.5, which puts the centre of a crate touching it at -4;
    // the check leaves 0.1 for overlap.
    EXPECT_GT(crate->position().x, -4.1f) << "pushed ahead";
}

TEST(Bodies, RemovingABodyAtRunTimeLeavesItsCollidersAsGroundOrOnTheNextBodyUp) {
    PhysicsScene ts;
    ts.ground();
    // A runner: its root has a body of its own and a capsule; a part below has its own body.
    SceneObject* root = ts.scene->createDetached("Runner");
    root->setLocalPosition({0, 1});
    // Frozen rotation keeps the runner upright, so the hat stays above it while the scene runs.
    root->add<RigidBody>()->setFreezeRotation(true);
    root->add<CapsuleCollider>()->setSize({0.5f, 2});
    SceneObject* hat = ts.scene->createDetached("Hat");
    hat->setParent(root, false);
    hat->setLocalPosition({0, 1.2f});
    hat->add<BoxCollider>()->setSize({0.4f, 0.4f});
    SceneObject* arm = ts.scene->createDetached("Arm");
    arm->setParent(root, false);
    arm->setLocalPosition({1, 0});
    arm->add<RigidBody>();
    arm->add<BoxCollider>()->setSize({0.5f, 0.2f});
    ts.scene->attach(root);
    // The hat has no body of its own, so its collider belongs to the nearest one above it.
    EXPECT_EQ(hat->get<BoxCollider>()->attachedRigidbody(), root->get<RigidBody>());
    ts.seconds(1);
    ts.scene->remove(root->get<RigidBody>());
    // A whole frame passes before the checks, so they do not depend on the removal being
    // immediate.
    ts.frame(PhysicsScene::kStep);
    EXPECT_EQ(root->get<RigidBody>(), nullptr);
    EXPECT_EQ(hat->get<BoxCollider>()->attachedRigidbody(), nullptr) << "now ground";
    EXPECT_TRUE(hat->get<BoxCollider>()->hasShapes());
    EXPECT_TRUE(root->get<CapsuleCollider>()->hasShapes());
    EXPECT_TRUE(arm->get<RigidBody>()->isSimulated()) << "the part keeps its own body";
    // Something dropped on the hat lands on it: the collider is solid ground where it was.
    Vec2 hatAt = hat->position().xy();
    SceneObject* drop = ts.box({hatAt.x, hatAt.y + 3}, {0.3f, 0.3f}, 1, "Drop");
    ts.seconds(1.5f);
    // Half the hat's height plus half the dropped box's: 0.2 + 0.15 = 0.35.
    EXPECT_NEAR(drop->position().y, hatAt.y + 0.35f, 0.05f);
    // Giving the root a body again takes the colliders back.
    root->add<RigidBody>();
    // No step has run since the body was added: the colliders change hands at once.
    EXPECT_EQ(hat->get<BoxCollider>()->attachedRigidbody(), root->get<RigidBody>());
    EXPECT_EQ(root->get<CapsuleCollider>()->attachedRigidbody(), root->get<RigidBody>());
}

TEST(Bodies, DisabledBodyAndInactiveObjectLeaveTheSimulation) {
    PhysicsScene ts;
    SceneObject* o = ts.box({0, 10});
    auto* rb = o->get<RigidBody>();
    rb->setEnabled(false);
    ts.seconds(1);
    // Compared exactly: a disabled body must not drift at all, and the same goes for the inactive
    // object below.
    EXPECT_EQ(o->position().y, 10);
    EXPECT_FALSE(rb->isSimulated());
    rb->setEnabled(true);
    ts.seconds(0.5f);
    EXPECT_LT(o->position().y, 10);
    o->setActive(false);
    float y = o->position().y;
    ts.seconds(0.5f);
    EXPECT_EQ(o->position().y, y);
    o->setActive(true);
    ts.steps(5);
    EXPECT_LT(o->position().y, y);
}

TEST(Bodies, SleepAndWake) {
    PhysicsScene ts;
    ts.ground();
    // The box starts at its resting height, so the two seconds are spent lying still rather than
    // landing.
    auto* rb = ts.box({0, 0.5f})->get<RigidBody>();
    ts.seconds(2);
    EXPECT_TRUE(rb->isSleeping());
    rb->wakeUp();
    EXPECT_FALSE(rb->isSleeping());
    rb->setCanSleep(false);
    ts.seconds(2);
    EXPECT_FALSE(rb->isSleeping());
    // Turning off canSleep stops a body from falling asleep by itself, but an explicit sleep()
    // still works.
    rb->sleep();
    EXPECT_TRUE(rb->isSleeping());
}

TEST(Bodies, MassSetsTheBodyAndBadValuesAreRefused) {
    PhysicsScene ts;
    auto* rb = ts.box({0, 0}, {2, 2}, 5)->get<RigidBody>();
    EXPECT_NEAR(rb->b2body()->GetMass(), 5, 1e-5f) << "the given mass, whatever the shape's area";
    rb->setMass(-1);
    // A refused value leaves the old one in place, as with the gravity scale below, which keeps
    // its 1.
    EXPECT_EQ(rb->mass(), 5);
    EXPECT_TRUE(ts.services.log.contains("a mass must be above zero"));
    rb->setGravityScale(NAN);
    EXPECT_EQ(rb->gravityScale(), 1);
    rb->movePosition({NAN, 0});
    // Moves are carried out in the step, so only stepping shows that a NaN target does not take
    // the body out of the simulation.
    ts.steps(1);
    EXPECT_TRUE(rb->isSimulated());
}
