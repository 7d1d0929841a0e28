#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/physics/distance_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/slider_joint.h"
#include "engine/physics/wheel_joint.h"
#include "physics_fixture.h"
#include "support/world_hash.h"

using namespace wl;
using wl::test::PhysicsScene;

namespace {

// A chain of `n` boxes of 1 x 0.4 laid to the right from `start`, each hinged to the one before at
// their shared end; the first is hinged to the world when `pinned`.
std::vector<SceneObject*> chain(PhysicsScene& ts, Vec2 start, int n, bool pinned, AngleLimits limits,
                                bool useLimits) {
    std::vector<SceneObject*> links;
    for (int i = 0; i < n; ++i) {
        SceneObject* o = ts.scene->createDetached(("Link" + std::to_string(i)).c_str());
        o->setLocalPosition({start.x + i + 0.5f, start.y});
        o->add<RigidBody>()->setMass(1);
        o->add<BoxCollider>()->setSize({1, 0.4f});
        if (i > 0 || pinned) {
            auto* h = o->add<HingeJoint>();
            h->setAnchor({-0.5f, 0});
            if (i > 0) h->setConnectedBody(links.back()->get<RigidBody>());
            h->setUseLimits(useLimits);
            h->setLimits(limits);
        }
        ts.scene->attach(o);
        links.push_back(o);
    }
    return links;
}

}  // namespace

TEST(Joints, HingeWithLimitsStaysWithinThemUnderLoad) {
    // A lever hanging from the world, a ragdoll-like limb of three links, and a longer chain. The
    // solver gives a little along a chain (each link leans on the limits of the ones above).
    struct Case {
        int links;
        float endMass;
        float slop;
    } cases[] = {{1, 20, 0.5f}, {3, 1, 5}, {5, 1, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.links);
        PhysicsScene ts;
        auto links = chain(ts, {0, 10}, c.links, true, {-30, 30}, true);
        links.back()->get<RigidBody>()->setMass(c.endMass);
        float worst = 0;
        for (int i = 0; i < 150; ++i) {
            ts.steps(1);
            for (auto* l : links) {
                auto* h = l->get<HingeJoint>();
                ASSERT_TRUE(h->isJoined());
                worst = std::max(worst, std::fabs(h->jointAngle()));
            }
        }
        EXPECT_LE(worst, 30 + c.slop);
        EXPECT_GE(worst, 29.5f) << "the load really pushes against the limits";
        // The first link hangs from the world at its left end.
        Vec2 pin = links[0]->transformPoint({-0.5f, 0});
        EXPECT_NEAR(pin.x, 0, 0.02f);
        EXPECT_NEAR(pin.y, 10, 0.02f);
        // Without limits the same load swings the first hinge far beyond 30 degrees.
        PhysicsScene free;
        auto loose = chain(free, {0, 10}, c.links, true, {-30, 30}, false);
        loose.back()->get<RigidBody>()->setMass(c.endMass);
        free.seconds(0.8f);
        EXPECT_GT(std::fabs(loose[0]->get<HingeJoint>()->jointAngle()), 60);
    }
}

TEST(Joints, HingeLimitsRelativeToTheLaidOutAngleAndRejectedWhenReversed) {
    PhysicsScene ts;
    SceneObject* o = ts.scene->createDetached("Arm");
    o->setLocalPosition({0, 5});
    o->setLocalRotation(40);
    o->add<RigidBody>();
    o->add<BoxCollider>()->setSize({1, 0.2f});
    auto* h = o->add<HingeJoint>();
    h->setUseLimits(true);
    h->setLimits({-10, 10});
    ts.scene->attach(o);
    EXPECT_NEAR(h->referenceAngle(), 40, 1e-4f);
    EXPECT_NEAR(h->jointAngle(), 0, 1e-4f) << "the laid-out pose is angle 0";
    h->setLimits({20, -20});
    EXPECT_EQ(h->limits(), (AngleLimits{-10, 10})) << "a reversed pair is refused";
    EXPECT_TRUE(ts.services.log.contains("HingeJoint on \"Arm\": limits (20.000000, -20.000000) refused"));
    h->setLimits({-5, 60});
    EXPECT_EQ(h->limits(), (AngleLimits{-5, 60}));
}

// A hinge given its reference angle measures from it, not from how the bodies were laid out: a limb
// laid out bent 40 degrees keeps the limits of the straight one (the 10 degree limit holds it back
// towards straight).
TEST(Joints, AGivenReferenceAngleIsWhereTheLimitsAreMeasuredFrom) {
    PhysicsScene ts;
    SceneObject* o = ts.scene->createDetached("Arm");
    o->setLocalPosition({0, 5});
    o->setLocalRotation(40);
    o->add<RigidBody>()->setGravityScale(0);
    o->add<BoxCollider>()->setSize({1, 0.2f});
    auto* h = o->add<HingeJoint>();
    h->setUseLimits(true);
    h->setLimits({-10, 10});
    h->setReferenceAngle(0);
    ts.scene->attach(o);
    EXPECT_NEAR(h->referenceAngle(), 0, 1e-4f);
    EXPECT_NEAR(h->jointAngle(), 40, 1e-3f);
    ts.seconds(1);
    EXPECT_LT(h->jointAngle(), 15) << "brought back to the limits of the straight pose";
    EXPECT_GT(h->jointAngle(), 8);
}

TEST(Joints, HingeMotorTurnsAndDisablingFreesTheJoint) {
    PhysicsScene ts;
    PhysicsSettings s;
    s.gravity = {0, 0};
    ts.world().applySettings(s);
    SceneObject* o = ts.box({0, 0}, {2, 0.2f}, 1, "Rotor");
    auto* h = o->add<HingeJoint>();
    h->setMotor({90, 1000});  // writing the motor switches it on
    EXPECT_TRUE(h->useMotor());
    ts.seconds(1);
    EXPECT_NEAR(h->jointSpeed(), 90, 0.5f);
    EXPECT_NEAR(o->rotation(), 90, 3);
    h->setEnabled(false);
    EXPECT_FALSE(h->isJoined());
    o->get<RigidBody>()->setVelocity({3, 0});
    ts.seconds(1);
    EXPECT_NEAR(o->position().x, 3, 0.1f) << "no longer pinned";
    h->setEnabled(true);
    EXPECT_TRUE(h->isJoined());
}

namespace {

struct Car {
    SceneObject* root;
    SceneObject* body;
    WheelJoint* front;
    WheelJoint* back;
};

Car makeCar(PhysicsScene& ts, Vec2 at) {
    Car c;
    c.root = ts.scene->createObject("Vehicle");
    c.body = ts.box({at.x, at.y + 1}, {3, 0.5f}, 10, "Body", c.root);
    SceneObject* wheels[2];
    for (int i = 0; i < 2; ++i) {
        SceneObject* w = ts.scene->createDetached(i ? "Front" : "Back");
        w->setLocalPosition({at.x + (i ? 1.2f : -1.2f), at.y + 0.5f});
        w->add<RigidBody>()->setMass(1);
        w->add<CircleCollider>()->setRadius(0.5f);
        ts.scene->attach(w, c.root);
        wheels[i] = w;
    }
    c.back = c.body->add<WheelJoint>();
    c.back->setAnchor({-1.2f, -0.5f});
    c.back->setConnectedBody(wheels[0]->get<RigidBody>());
    c.front = c.body->add<WheelJoint>();
    c.front->setAnchor({1.2f, -0.5f});
    c.front->setConnectedBody(wheels[1]->get<RigidBody>());
    for (auto* j : {c.back, c.front}) j->setSuspension({0.7f, 4, 90});
    return c;
}

}  // namespace

TEST(Joints, WheelMotorDrivesACarForwardAndABrakeStopsIt) {
    PhysicsScene ts;
    ts.ground({0, -0.5f}, {400, 1});
    Car car = makeCar(ts, {0, 0});
    ts.seconds(1);  // settle on the suspension
    float x0 = car.body->position().x;
    EXPECT_NEAR(car.body->position().y, 1, 0.3f);
    for (auto* j : {car.back, car.front}) j->setMotor({-720, 50});
    ts.seconds(3);
    float x1 = car.body->position().x;
    EXPECT_GT(x1 - x0, 10) << "a negative motor speed rolls the car to the right";
    EXPECT_NEAR(car.front->jointSpeed(), -720, 30);
    EXPECT_GT(car.body->get<RigidBody>()->velocity().x, 5);
    // Brake: hold the wheels still with plenty of torque.
    for (auto* j : {car.back, car.front}) j->setMotor({0, 500});
    ts.seconds(3);
    EXPECT_NEAR(car.body->get<RigidBody>()->velocity().x, 0, 0.05f);
    float x2 = car.body->position().x;
    ts.seconds(1);
    EXPECT_NEAR(car.body->position().x, x2, 0.02f) << "stopped";
    // Motor off: the wheels roll free and the car keeps still on flat ground.
    for (auto* j : {car.back, car.front}) j->setUseMotor(false);
    EXPECT_FALSE(car.front->useMotor());
    EXPECT_EQ(car.front->motor().motorSpeed, 0) << "the stored motor stays as written";
}

TEST(Joints, AMotorSwitchedOnAndOffEveryFrameLetsTheCarSleep) {
    PhysicsScene ts;
    ts.ground({0, -0.5f}, {400, 1});
    Car car = makeCar(ts, {0, 0});
    // A controller waiting for the start resets its motors every frame: on with no speed, then off.
    auto waiting = [&] {
        for (auto* j : {car.back, car.front}) {
            j->setMotor({0, 0});
            j->setUseMotor(false);
        }
    };
    for (int i = 0; i < 150; ++i) {
        waiting();
        ts.seconds(0.02f);
    }
    EXPECT_TRUE(car.body->get<RigidBody>()->isSleeping()) << "nothing changed, so nothing was woken";
    // A real change still reaches the wheels at the next step.
    for (auto* j : {car.back, car.front}) j->setMotor({-720, 50});
    ts.seconds(1);
    EXPECT_FALSE(car.body->get<RigidBody>()->isSleeping());
    EXPECT_NEAR(car.front->jointSpeed(), -720, 30);
}

TEST(Joints, RollingResistanceBringsACoastingCarToRestAndToSleep) {
    PhysicsScene ts;
    ts.ground({0, -0.5f}, {400, 1});
    Car free = makeCar(ts, {-100, 0});
    Car held = makeCar(ts, {100, 0});
    for (auto* j : {held.back, held.front}) j->setRollingResistance(2);
    ts.seconds(1);
    for (Car* c : {&free, &held})
        for (auto* rb : c->root->getAllInChildren<RigidBody>()) rb->setVelocity({4, 0});
    ts.seconds(10);
    EXPECT_GT(free.body->get<RigidBody>()->velocity().x, 3) << "free wheels roll on";
    EXPECT_TRUE(held.body->get<RigidBody>()->isSleeping()) << "held back, it stops and sleeps";
    EXPECT_FALSE(held.front->useMotor()) << "the resistance is not a motor the game switched on";
    // The motor still drives the wheels past it, and a bad value is refused with the object named.
    for (auto* j : {held.back, held.front}) j->setMotor({-720, 50});
    ts.seconds(2);
    EXPECT_GT(held.body->get<RigidBody>()->velocity().x, 5);
    held.front->setRollingResistance(-1);
    EXPECT_EQ(held.front->rollingResistance(), 2);
    EXPECT_TRUE(ts.services.log.contains("WheelJoint on \"Vehicle/Body\": a rolling resistance of -1"))
        << "the refusal names the joint and its object";
}

TEST(Joints, FrozenHorizontalPositionCanStillFallAndTurn) {
    PhysicsScene ts;
    ts.ground();
    SceneObject* b = ts.box({0, 3}, {2, 1}, 1, "Car");
    auto* rb = b->get<RigidBody>();
    rb->setFreezePositionX(true);
    rb->setVelocity({10, 0});
    rb->setAngularVelocity(90);
    ts.seconds(1.5f);
    EXPECT_NEAR(b->position().x, 0, 0.02f);
    EXPECT_LT(b->position().y, 1.5f) << "it fell";
    rb->addForce({5000, 0});
    ts.steps(5);
    EXPECT_NEAR(b->position().x, 0, 0.02f);
    // Teleported while pinned: pinned at the new place.
    b->setPosition({8, 3});
    ts.seconds(1);
    EXPECT_NEAR(b->position().x, 8, 0.02f);
    rb->clearConstraints();
    rb->setVelocity({4, 0});
    ts.seconds(0.5f);
    EXPECT_GT(b->position().x, 8.5f) << "free again";
    // Frozen rotation keeps the angle under a torque.
    rb->setFreezeRotation(true);
    rb->addTorque(500);
    ts.steps(5);
    EXPECT_NEAR(rb->angularVelocity(), 0, 1e-4f);
}

TEST(Joints, DistanceJointAndRope) {
    PhysicsScene ts;
    SceneObject* anchor = ts.scene->createObject("Hook");
    anchor->setLocalPosition({0, 10});
    // Rigid: keeps 3 units from the world point (0, 10).
    SceneObject* a = ts.ball({3, 10}, 0.2f, "Pendulum");
    auto* d = a->add<DistanceJoint>();
    d->setConnectedAnchor({0, 10});
    EXPECT_NEAR(d->distance(), 3, 1e-4f);
    // Rope: slack until it is pulled tight at 3 units.
    SceneObject* r = ts.ball({5, 10}, 0.2f, "Rope");
    auto* rope = r->add<DistanceJoint>();
    rope->setMaxDistanceOnly(true);
    rope->setConnectedAnchor({5, 12});
    rope->setDistance(3);
    float worstRigid = 0, worstRope = 0, minRope = 10;
    for (int i = 0; i < 150; ++i) {
        ts.steps(1);
        worstRigid = std::max(worstRigid, std::fabs((a->position().xy() - Vec2{0, 10}).length() - 3));
        float l = (r->position().xy() - Vec2{5, 12}).length();
        worstRope = std::max(worstRope, l - 3);
        minRope = std::min(minRope, l);
    }
    EXPECT_LT(worstRigid, 0.05f);
    EXPECT_LT(worstRope, 0.05f) << "never longer than the rope";
    EXPECT_LT(minRope, 2.5f) << "but free to come closer (it started 2 away and fell)";
}

TEST(Joints, FixedJointHoldsAndSliderSlidesAlongItsAxis) {
    PhysicsScene ts;
    SceneObject* base = ts.box({0, 5}, {1, 1}, 1, "Base");
    base->add<HingeJoint>();  // hangs from the world by its centre
    SceneObject* arm = ts.box({1, 5}, {1, 1}, 1, "Arm");
    auto* fixed = arm->add<FixedJoint>();
    fixed->setConnectedBody(base->get<RigidBody>());
    ts.seconds(2);
    Vec2 rel = base->inverseTransformPoint(arm->position().xy());
    EXPECT_NEAR(rel.x, 1, 0.03f);
    EXPECT_NEAR(rel.y, 0, 0.03f);
    EXPECT_NEAR(arm->rotation() - base->rotation(), 0, 1);
    EXPECT_LT(base->rotation(), -45) << "the pair swings down about the hinge";
    // A slider along 45 degrees with a limit of 2 units and a motor pushing outwards.
    SceneObject* s = ts.box({10, 0}, {0.5f, 0.5f}, 1, "Slider");
    auto* sj = s->add<SliderJoint>();
    sj->setAngle(45);
    sj->setUseLimits(true);
    sj->setLimits({0, 2});
    sj->setMotor({1, 1000});
    ts.seconds(4);
    EXPECT_NEAR(sj->jointTranslation(), 2, 0.02f);
    EXPECT_NEAR(s->position().x, 10 + 2 * std::cos(kPi / 4), 0.03f);
    EXPECT_NEAR(s->position().y, 2 * std::sin(kPi / 4), 0.03f);
    EXPECT_NEAR(s->rotation(), 0, 0.5f);
}

TEST(Joints, ConnectedBodySetAtRunTimeAndRemovedLater) {
    PhysicsScene ts;
    // Links spawned apart, then connected the way the rope does after spawning.
    SceneObject* top = ts.box({0, 10}, {1, 0.3f}, 1, "Top");
    top->add<HingeJoint>()->setAnchor({-0.5f, 0});
    SceneObject* low = ts.box({1, 10}, {1, 0.3f}, 1, "Low");
    auto* h = low->add<HingeJoint>();
    h->setAnchor({-0.5f, 0});
    EXPECT_TRUE(h->isJoined()) << "to the world for now";
    h->setConnectedBody(top->get<RigidBody>());
    EXPECT_EQ(h->connectedBody(), top->get<RigidBody>());
    ts.seconds(2);
    Vec2 a = low->transformPoint({-0.5f, 0}), b = top->transformPoint({0.5f, 0});
    EXPECT_LT((a - b).length(), 0.03f) << "the links hang together";
    // The top link's body goes: the low link's joint rests instead of pinning it in the air.
    ts.scene->remove(top);
    ts.frame(PhysicsScene::kStep);
    EXPECT_FALSE(h->isJoined());
    float y = low->position().y;
    ts.seconds(1);
    EXPECT_LT(low->position().y, y - 3) << "it falls";
    EXPECT_FALSE(ts.services.log.contains("error"));
}

TEST(Joints, BadJointsAreRefusedWithTheObjectNamed) {
    PhysicsScene ts;
    SceneObject* lone = ts.scene->createDetached("NoBody");
    auto* j = lone->add<HingeJoint>();
    ts.scene->attach(lone);
    EXPECT_FALSE(j->isJoined());
    EXPECT_TRUE(ts.services.log.contains("HingeJoint on \"NoBody\": its object has no RigidBody"));
    SceneObject* self = ts.box({0, 0}, {1, 1}, 1, "Self");
    auto* sj = self->add<FixedJoint>();
    sj->setConnectedBody(self->get<RigidBody>());
    EXPECT_FALSE(sj->isJoined());
    EXPECT_TRUE(ts.services.log.contains("FixedJoint on \"Self\": it is connected to its own body"));
    SceneObject* m = ts.box({3, 0}, {1, 1}, 1, "Motor");
    auto* hj = m->add<HingeJoint>();
    hj->setMotor({NAN, 10});
    EXPECT_FALSE(hj->useMotor());
    EXPECT_TRUE(ts.services.log.contains("HingeJoint on \"Motor\": a motor with a speed"));
    auto* dj = m->add<DistanceJoint>();
    dj->setDistance(-1);
    EXPECT_TRUE(ts.services.log.contains("distance -1.000000 refused"));
    ts.seconds(0.5f);  // and the world still steps
}

TEST(Joints, JointWaitsForABodyOnAnInactiveObject) {
    PhysicsScene ts;
    SceneObject* later = ts.scene->createDetached("Later");
    later->setActive(false);
    later->setLocalPosition({1, 5});
    later->add<RigidBody>();
    later->add<BoxCollider>();
    ts.scene->attach(later);
    SceneObject* o = ts.box({0, 5}, {1, 1}, 1, "Holder");
    auto* f = o->add<FixedJoint>();
    f->setConnectedBody(later->get<RigidBody>());
    EXPECT_FALSE(f->isJoined());
    later->setActive(true);
    ts.steps(1);
    EXPECT_TRUE(f->isJoined());
}

namespace {

uint64_t runPile(uint64_t seed) {
    PhysicsScene ts;
    ts.services.random.reseed(seed);
    ts.ground({0, -0.5f}, {60, 1});
    for (int i = 0; i < 20; ++i) {
        float x = ts.services.random.range(-5.0f, 5.0f);
        float y = 2 + i * 1.2f;
        SceneObject* b = ts.box({x, y}, {0.8f, 0.8f}, 1, "Crate");
        b->setRotation(ts.services.random.range(0.0f, 90.0f));
    }
    chain(ts, {-3, 30}, 8, true, {-45, 45}, true);
    ts.seconds(10);
    return test::worldHash(ts.world().b2world());
}

}  // namespace

TEST(Joints, SameInputsGiveTheSameBodyStatesBitForBit) {
    uint64_t a = runPile(7), b = runPile(7), c = runPile(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c) << "the seed does change the pile";
}
