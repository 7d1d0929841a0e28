/*
 * Checks how a vehicle made of jointed parts breaks up when one of its parts is hit. Assembly
 * builds the car, the trailer, the rider and a crate, and advances one frame so that tests start
 * from a live scene. Most tests then make a Contact with hit(), pass it straight to a part's
 * onContactBegin and read back the detach flags, the joints, the ignored collider pairs and the
 * recorded smoke spawns. Those effects show at once, while the upward kick and the removal of the
 * rider's joint need a further frame. The last test lets the physics world produce the contact
 * instead.
 */
#include "vehicles/chassis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/distance_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_joint.h"
#include "ragdoll/enemy.h"
#include "run/effect_manager.h"
#include "run/names.h"
#include "run/run_fixture.h"

namespace wl::test {
namespace {

// A vehicle as break-up sees it: a main body, a hood and a bumper held to it by fixed joints, an axle
// holding its wheel, a rider hanging on by a distance joint from a pose object of its own, and a
// trailer (a sub-assembly) further down. Gravity off so that only the rules move things.
struct Assembly {
    Assembly() {
        // Smoke spawns go through this recorder, which is what lets smokes() count them and the
        // tests read their scale and position.
        ts.services.spawner = &templates;
        rig = std::make_unique<GameManagerRig>(*ts.scene);
        smoke = templates.add("smoke", [](Scene&, SceneObject&) {});
        SceneObject* fx = scene().createDetached("Effects");
        fx->add<EffectManager>()->_smoke = smoke;
        scene().attach(fx);

        // The car stays detached until its parts, joints and rider are complete, and goes live as
        // a whole with the attach below.
        root = scene().createDetached("Car");
        root->setTag(std::string(names::kTagVechicle));
        root->setLayer(names::kLayerVehicle);
        // Must come before the other parts: their fixed joints take its RigidBody. It gets no
        // FixedJoint itself, so tests that read that joint have to leave it out.
        body = part("Body", {0, 1}, {4, 1}, 6, nullptr);
        hood = part("Hood", {1.2f, 1.7f}, {1.4f, 0.3f}, 0.5f, body);
        bumper = part("Bumper", {2.3f, 0.9f}, {0.4f, 0.6f}, 0.4f, body);
        axle = part("Axle", {-3, 1}, {0.6f, 0.3f}, 0.3f, body);
        // The empty size gives it a circle collider, and the final false leaves it without a
        // Chassis, so it has no detach flag and adds no puff to the counts below.
        SceneObject* wheel = part("Wheel", {-3, 0.2f}, {}, 1, nullptr, false);
        auto* wj = axle->add<WheelJoint>();
        wj->setConnectedBody(wheel->get<RigidBody>());

        // A trailer with two parts of its own.
        SceneObject* trailer = child(scene(), *root, "Trailer");
        // Hitch and Tail share Trailer as their parent instead of the car's root. That is what
        // separates them from the main parts when a hit lands on the trailer.
        SceneObject* hitch = child(scene(), *trailer, "Hitch");
        hitch->setLocalPosition({-6, 1});
        hitch->add<RigidBody>()->setGravityScale(0);
        hitch->add<BoxCollider>()->setSize({1, 1});
        hitch->add<Chassis>();
        trailerPart = hitch;
        SceneObject* tail = child(scene(), *trailer, "Tail");
        tail->setLocalPosition({-8, 1});
        tail->add<RigidBody>()->setGravityScale(0);
        tail->add<BoxCollider>()->setSize({1, 1});
        tail->add<Chassis>();
        trailerTail = tail;

        // The rider hangs from the body by a hand, in a pose object of its own.
        SceneObject* pose = child(scene(), *root, "Pose");
        figure = scene().createDetached("Rider");
        figure->setParent(pose, false);
        auto* e = figure->add<Enemy>();
        // Set here so that tests can see break-up clear it.
        e->hang = true;
        e->noStatic = true;
        SceneObject* hand = child(scene(), *figure, "Hand_r");
        hand->setLocalPosition({-2.2f, 2.4f});
        hand->add<RigidBody>()->setGravityScale(0);
        hand->add<CircleCollider>()->setRadius(0.2f);
        rope = hand->add<DistanceJoint>();
        // The rope ties the rider to the main body, not to the trailer, which the sub-assembly
        // test relies on.
        rope->setConnectedBody(body->get<RigidBody>());
        scene().attach(root);

        obstacle = scene().createObject("Crate");
        // Well clear of the car, whose bumper ends at x 2.5, so the crate causes no contact of its
        // own and the tests decide what hits what.
        obstacle->setLocalPosition({10, 0});
        obstacleCollider = obstacle->add<BoxCollider>();
        // The parts have to come to life before gravity is cleared below; clearing it earlier
        // would miss what the figure switches on as it starts.
        frame();
        // The hanging figure came to life with gravity; it would pull the body down.
        for (RigidBody* b : root->getAllInChildren<RigidBody>()) b->setGravityScale(0);
    }

    // Builds one live-ready part directly under the root. A size with no positive x selects a
    // circle of radius 0.5 instead of a box, and fixedTo, when given, must already own a
    // RigidBody.
    SceneObject* part(const char* name, Vec2 at, Vec2 size, float mass, SceneObject* fixedTo,
                      bool chassis = true) {
        SceneObject* o = child(scene(), *root, name);
        o->setLayer(names::kLayerVehicle);
        o->setLocalPosition(Vec3{at});
        auto* rb = o->add<RigidBody>();
        rb->setMass(mass);
        rb->setGravityScale(0);
        if (size.x > 0)
            o->add<BoxCollider>()->setSize(size);
        else
            o->add<CircleCollider>()->setRadius(0.5f);
        if (fixedTo) o->add<FixedJoint>()->setConnectedBody(fixedTo->get<RigidBody>());
        if (chassis) o->add<Chassis>();
        return o;
    }
    Scene& scene() { return *ts.scene; }
    void frame(float dt = 1.0f / 60.0f) { ts.frame(dt); }
    PhysicsWorld& world() { return scene().module<PhysicsWorld>(); }
    static Chassis& chassis(SceneObject* o) { return *o->get<Chassis>(); }
    // The main parts that carry a Chassis. The wheel has none, and the trailer's two parts are
    // checked separately.
    std::vector<SceneObject*> parts() const { return {body, hood, bumper, axle}; }
    size_t smokes() const {
        size_t n = 0;
        // The comparison adds 1 for a smoke spawn and 0 for another template.
        for (auto& c : templates.calls) n += c.path == "smoke";
        return n;
    }

    // A contact as the physics layer reports it when `o` runs into the crate.
    Contact hit(SceneObject* o, Vec2 normal, Vec2 velocity, std::string_view tag = "Untagged",
                Collider* other = nullptr) {
        // The tag goes on the crate even when another collider is passed, so it only describes the
        // other side when `other` is left null.
        obstacle->setTag(std::string(tag));
        Contact c;
        c.collider = o->get<Collider>();
        c.body = o->get<RigidBody>();
        c.otherCollider = other ? other : obstacleCollider;
        c.otherObject = &c.otherCollider->object();
        // A zero normal stands for a contact without points, the case in which no direction exists
        // to measure the impact along.
        if (normal.x != 0 || normal.y != 0) c.points.push(ContactPoint{o->position().xy(), normal, -0.01f});
        c.impactVelocity = velocity;
        // The mass is copied now, so a test that changes a part's mass must do it before calling
        // hit().
        c.mass = c.body->mass();
        return c;
    }

    TestScene ts;
    CodeTemplates templates;
    std::unique_ptr<GameManagerRig> rig;
    TemplateRef smoke;
    SceneObject *root = nullptr, *body = nullptr, *hood = nullptr, *bumper = nullptr, *axle = nullptr;
    SceneObject *trailerPart = nullptr, *trailerTail = nullptr, *figure = nullptr, *obstacle = nullptr;
    Collider* obstacleCollider = nullptr;
    DistanceJoint* rope = nullptr;
};

// Each TEST_F gets a newly built Assembly, so a break-up in one test cannot leak into the next.
class ChassisTest : public ::testing::Test, public Assembly {};

// The impact is the part's mass times the absolute speed along the contact normal, and it must
// exceed 1. For the light part that is 0.5 x 1.5 = 0.75, which holds; for the grazing hit only
// 0.03 of the speed lies along the normal, despite 30 along the surface.
TEST(ChassisRuleTest, OnlyAnImpactAboveOneFromSomethingOtherThanConcreteBreaksTheVehicleUp) {
    struct Case {
        const char* name;
        const char* tag;
        Vec2 normal, velocity;
        float mass;
        bool breaks;
    };
    const Case cases[] = {
        {"impact exactly 1", "Untagged", {0, 1}, {0, -1}, 1, false},
        {"impact just above 1", "Untagged", {0, 1}, {0, -1.001f}, 1, true},
        {"mass counts: 0.6 x 2", "Untagged", {1, 0}, {-0.6f, 0}, 2, true},
        {"light part: 1.5 x 0.5", "Untagged", {1, 0}, {-1.5f, 0}, 0.5f, false},
        {"moving away counts too (absolute value)", "Untagged", {0, 1}, {0, 3}, 1, true},
        {"grazing along the surface", "Untagged", {0, 1}, {30, -0.03f}, 1, false},
        {"slanted normal", "Untagged", {0.6f, 0.8f}, {-2, 0}, 1, true},  // 1.2
        {"Concrete, however hard", "Concrete", {1, 0}, {-100, 0}, 5, false},
        {"a concrete look-alike tag is not Concrete", "concrete", {1, 0}, {-10, 0}, 1, true},
        {"no contact point", "Untagged", {0, 0}, {-50, 0}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Break-up is not undone, so every case needs an assembly of its own.
        Assembly fresh;
        fresh.hood->get<RigidBody>()->setMass(c.mass);
        fresh.chassis(fresh.hood).onContactBegin(fresh.hit(fresh.hood, c.normal, c.velocity, c.tag));
        // The body is left out because it has no FixedJoint to look up. The joints are still
        // present right after the hit, only disabled.
        for (SceneObject* p : {fresh.hood, fresh.bumper, fresh.axle}) {
            EXPECT_EQ(fresh.chassis(p)._detach, c.breaks) << p->name();
            EXPECT_EQ(p->get<FixedJoint>()->enabled(), !c.breaks) << p->name();
        }
        EXPECT_EQ(fresh.axle->get<WheelJoint>()->enabled(), !c.breaks);
        // Everything under the hood's parent, the trailer's parts included: six puffs.
        EXPECT_EQ(fresh.chassis(fresh.trailerPart)._detach, c.breaks);
        // Body, hood, bumper and axle make four, Hitch and Tail two more.
        EXPECT_EQ(fresh.smokes(), c.breaks ? 6u : 0u);
        // A hit that breaks nothing must leave the pair colliding, or the car would pass through
        // what it just touched.
        EXPECT_EQ(fresh.world().isIgnoring(fresh.hood->get<Collider>(), fresh.obstacleCollider), c.breaks);
        EXPECT_EQ(fresh.figure->get<Enemy>()->hang, !c.breaks);
    }
}

TEST_F(ChassisTest, BreakUpLetsEveryPartGoKicksItUpAndPuffsSmokeSizedByTheImpact) {
    chassis(hood).onContactBegin(hit(hood, {1, 0}, {-60, 0}));  // 0.5 x 60 = 30
    ASSERT_EQ(smokes(), 6u);
    for (auto& call : templates.calls) {
        if (call.path != "smoke") continue;
        // The impact of 30 is used directly as the x and y scale, while z stays 1.
        EXPECT_EQ(call.result->localScale(), (Vec3{30, 30, 1}));
    }
    // Each puff where its part is.
    std::vector<Vec2> at;
    for (auto& call : templates.calls)
        if (call.path == "smoke") at.push_back(call.position->xy());
    for (SceneObject* p : parts()) {
        bool found = false;
        for (Vec2 a : at) found = found || (a - p->position().xy()).length() < 1e-4f;
        EXPECT_TRUE(found) << p->name();
    }
    // The rider lets go: its distance joint is switched off now and gone by the end of the frame.
    EXPECT_FALSE(figure->get<Enemy>()->hang);
    EXPECT_FALSE(rope->enabled());
    // The upward kick of 500 for one step on every part, body included.
    std::vector<float> vy0;
    // Velocities are taken before the step because the kick is a force and only shows once physics
    // has advanced.
    for (SceneObject* p : parts()) vy0.push_back(p->get<RigidBody>()->velocity().y);
    frame(0.02f);
    for (size_t i = 0; i < parts().size(); ++i) {
        RigidBody* rb = parts()[i]->get<RigidBody>();
        // The same force moves light parts more: the hood gains 500 / 0.5 x 0.02 = 20, the body
        // only 500 / 6 x 0.02, about 1.67.
        EXPECT_NEAR(rb->velocity().y - vy0[i], Chassis::kKick / rb->mass() * 0.02f, 0.05f)
            << parts()[i]->name();
    }
    // The puffs last 5 seconds.
    const Ref<SceneObject> puff = templates.calls.back().result;
    // With the 0.02 step above the puff is now about 4.82 seconds old; the next run takes it past
    // 5, and the Ref then reads as false.
    ts.run(4.8f);
    EXPECT_TRUE(puff);
    ts.run(0.4f);
    EXPECT_FALSE(puff);
}

TEST_F(ChassisTest, ASecondHitOnADetachedPartOnlyStopsThatPairColliding) {
    // Impact 0.4 x 10 = 4. The hood detaches through its neighbour's hit, without having been
    // touched.
    chassis(bumper).onContactBegin(hit(bumper, {1, 0}, {-10, 0}));
    ASSERT_TRUE(chassis(hood)._detach);
    // Lets the first kick act before the baseline is read, so that it isn't mistaken for a second
    // one.
    frame(0.02f);
    const size_t before = smokes();
    const Vec2 v = hood->get<RigidBody>()->velocity();
    SceneObject* wall = scene().createObject("Wall");
    auto* wallCollider = wall->add<BoxCollider>();
    // At 0.5 x 20 = 10 this would be hard enough to break an intact car, so only the hood's
    // detached state holds the rules back.
    chassis(hood).onContactBegin(hit(hood, {0, 1}, {0, -20}, "Untagged", wallCollider));
    frame(0.02f);
    EXPECT_EQ(smokes(), before);
    // Gravity is off, so the vertical speed should stay put; another kick would add 20 to it.
    EXPECT_NEAR(hood->get<RigidBody>()->velocity().y, v.y, 1e-4f);
    EXPECT_TRUE(world().isIgnoring(hood->get<Collider>(), wallCollider));
}

TEST(ChassisRuleTest, APartMarkedDetachedInItsTemplateNeverLetsGo) {
    Assembly fresh;
    // As a template would set it before the part comes to life.
    fresh.chassis(fresh.bumper)._detach = true;
    // Impact 0.4 x 20 = 8, well over the limit, yet a part already flagged as detached starts no
    // break-up and only has its pair ignored.
    fresh.chassis(fresh.bumper).onContactBegin(fresh.hit(fresh.bumper, {1, 0}, {-20, 0}));
    EXPECT_FALSE(fresh.chassis(fresh.hood)._detach);  // its hit breaks nothing
    EXPECT_TRUE(fresh.world().isIgnoring(fresh.bumper->get<Collider>(), fresh.obstacleCollider));
    fresh.chassis(fresh.hood).onContactBegin(fresh.hit(fresh.hood, {1, 0}, {-20, 0}));
    EXPECT_TRUE(fresh.chassis(fresh.hood)._detach);
    // The hood's break-up skips parts whose flag is already set, so the bumper's joint is never
    // switched off.
    EXPECT_TRUE(fresh.bumper->get<FixedJoint>()->enabled());  // stays on
}

TEST_F(ChassisTest, NoSmokeTemplateStillBreaksUp) {
    // An empty reference must suppress only the puffs; the parts still have to detach.
    scene().find<EffectManager>()->_smoke = TemplateRef{};
    chassis(hood).onContactBegin(hit(hood, {1, 0}, {-10, 0}));
    EXPECT_TRUE(chassis(axle)._detach);
    EXPECT_EQ(smokes(), 0u);
}

TEST_F(ChassisTest, AHitOnASubAssemblyBreaksOnlyItButEveryRiderLetsGo) {
    // The reach of a break-up is the hit part's parent and what lies below it. From Hitch that is
    // Trailer, so Tail goes too, while the car's main parts, one level up, stay joined.
    chassis(trailerPart).onContactBegin(hit(trailerPart, {1, 0}, {-5, 0}));
    EXPECT_TRUE(chassis(trailerPart)._detach);
    EXPECT_TRUE(chassis(trailerTail)._detach);
    EXPECT_EQ(smokes(), 2u);
    for (SceneObject* p : parts()) EXPECT_FALSE(chassis(p)._detach) << p->name();
    EXPECT_TRUE(hood->get<FixedJoint>()->enabled());
    // The rider hangs on the body, not on the trailer, and still lets go.
    EXPECT_FALSE(figure->get<Enemy>()->hang);
    // The rope is disabled during the hit but removed only at the end of a frame, so its absence
    // can't be checked sooner.
    frame();
    EXPECT_EQ(figure->getInChildren<DistanceJoint>(true), nullptr);
}

// Real contacts: the assembly coasting into a wall, which is concrete or not.
TEST(ChassisCrashTest, DrivenIntoAWallItBreaksUpUnlessTheWallIsConcrete) {
    for (const char* tag : {"Concrete", "Untagged"}) {
        SCOPED_TRACE(tag);
        TestScene ts;
        CodeTemplates templates;
        ts.services.spawner = &templates;
        SceneObject* root = ts.scene->createDetached("Car");
        auto make = [&](const char* name, Vec2 at, Vec2 size, float mass) {
            SceneObject* o = child(*ts.scene, *root, name);
            o->setLayer(names::kLayerVehicle);
            o->setLocalPosition(Vec3{at});
            auto* rb = o->add<RigidBody>();
            rb->setMass(mass);
            rb->setGravityScale(0);
            o->add<BoxCollider>()->setSize(size);
            return o;
        };
        SceneObject* body = make("Body", {0, 0}, {4, 1}, 8);
        // Only the bumper gets a Chassis here, and its front edge at x 2.5 leads the body's at 2,
        // so it is the part that meets the wall.
        SceneObject* bumper = make("Bumper", {2.3f, 0}, {0.4f, 0.8f}, 0.5f);
        bumper->add<FixedJoint>()->setConnectedBody(body->get<RigidBody>());
        bumper->add<Chassis>();
        ts.scene->attach(root);
        SceneObject* wall = ts.scene->createObject("Wall");
        wall->setTag(tag);
        wall->setLocalPosition({8, 0});
        wall->add<BoxCollider>()->setSize({1, 10});
        ts.frame();
        // Every body gets the same speed so that the joint isn't strained before the crash. The
        // gap from 2.5 to the wall's face at 7.5 takes a third of a second at 15, well inside the
        // one-second run.
        for (RigidBody* b : root->getAllInChildren<RigidBody>()) b->setVelocity({15, 0});
        ts.run(1.0f);
        const bool concrete = std::string(tag) == "Concrete";
        // The bumper's impact is about 0.5 x 15 = 7.5, far above the limit, so the wall's tag
        // alone decides between the two runs.
        EXPECT_EQ(bumper->get<Chassis>()->_detach, !concrete);
        EXPECT_EQ(bumper->get<FixedJoint>()->enabled(), concrete);
    }
}

}  // namespace
}  // namespace wl::test
