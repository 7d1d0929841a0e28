#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/polygon_collider.h"
#include "engine/physics/push_field.h"
#include "physics_fixture.h"

using namespace wl;
using wl::test::EventRecorder;
using wl::test::PhysicsScene;

TEST(PhysicsWorld, FreeFallOverOneSecondMatchesGravity) {
    PhysicsScene ts;
    SceneObject* b = ts.box({0, 100});
    auto* rb = b->get<RigidBody>();
    ts.seconds(1.0f);
    // Box2D integrates velocity first, so after n steps v = -g t exactly and the drop is g dt^2 n(n+1)/2.
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    const float dt = PhysicsScene::kStep;
    const float n = 50;
    EXPECT_NEAR(100 - b->position().y, 9.81f * dt * dt * n * (n + 1) / 2, 1e-3f);
    EXPECT_NEAR(100 - b->position().y, 0.5f * 9.81f, 0.15f) << "within a step's worth of the exact fall";
    EXPECT_EQ(b->position().x, 0);
}

TEST(PhysicsWorld, GravityScaleAndSlowMotionStepLength) {
    PhysicsScene ts;
    auto* floating = ts.box({0, 10}, {1, 1}, 1, "Floating")->get<RigidBody>();
    floating->setGravityScale(0);
    auto* half = ts.box({5, 10}, {1, 1}, 1, "Half")->get<RigidBody>();
    half->setGravityScale(0.5f);
    ts.seconds(1);
    EXPECT_EQ(floating->velocity().y, 0);
    EXPECT_NEAR(half->velocity().y, -9.81f * 0.5f, 1e-3f);
    // Slow motion: a shorter step and a smaller time scale give the same motion per game second.
    PhysicsScene slow;
    slow.services.time.timeScale = 0.25f;
    slow.services.time.fixedDeltaTime = 0.005f;
    auto* rb = slow.box({0, 10})->get<RigidBody>();
    slow.frames(50, 0.02f);  // one real second: a quarter of a game second in 50 steps of 0.005
    EXPECT_EQ(slow.world().stepCount(), 50u);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.25f, 1e-3f);
}

TEST(PhysicsWorld, DroppedBoxReportsImpactSpeedAndUpwardNormal) {
    for (float h : {1.0f, 3.0f, 8.0f}) {
        SCOPED_TRACE(h);
        PhysicsScene ts;
        ts.ground();
        SceneObject* b = ts.box({0, h + 0.5f}, {1, 1}, 2);
        auto* rec = b->add<EventRecorder>();
        ts.seconds(std::sqrt(2 * h / 9.81f) + 0.5f);
        ASSERT_EQ(rec->begins.size(), 1u);
        const Contact& c = rec->begins[0];
        const float expected = std::sqrt(2 * 9.81f * h);
        EXPECT_NEAR(-c.impactVelocity.y, expected, 0.05f * expected + 0.2f);
        ASSERT_FALSE(c.points.empty());
        for (auto& p : c.points) {
            EXPECT_NEAR(p.normal.x, 0, 1e-4f);
            EXPECT_NEAR(p.normal.y, 1, 1e-4f);
            EXPECT_NEAR(p.point.y, 0, 0.05f);
        }
        EXPECT_EQ(c.otherObject->name(), "Ground");
        EXPECT_EQ(c.otherBody, nullptr);
        EXPECT_EQ(c.mass, 2);
        EXPECT_NEAR(c.relativeVelocity.y, -c.impactVelocity.y, 1e-5f) << "the ground stands still";
        // The ground's side sees the same touch the other way round.
        EXPECT_LT(std::fabs(b->get<RigidBody>()->velocity().y), 0.5f) << "the box has landed";
    }
}

TEST(PhysicsWorld, GroundSideGetsDownwardNormalAndTheBoxVelocity) {
    PhysicsScene ts;
    SceneObject* g = ts.ground();
    auto* rec = g->add<EventRecorder>();
    ts.box({0, 2.5f});
    ts.seconds(1);
    ASSERT_EQ(rec->begins.size(), 1u);
    const Contact& c = rec->begins[0];
    EXPECT_NEAR(c.normal().y, -1, 1e-4f);
    EXPECT_EQ(c.impactVelocity.y, 0);
    EXPECT_LT(c.relativeVelocity.y, -5) << "the box comes down onto the ground";
    EXPECT_EQ(c.mass, 0);
}

TEST(PhysicsWorld, BeginStayEndArriveInOrderAndOnce) {
    PhysicsScene ts;
    ts.ground();
    SceneObject* b = ts.box({0, 1});
    auto* rb = b->get<RigidBody>();
    auto* rec = b->add<EventRecorder>();
    ts.seconds(0.5f);
    ASSERT_EQ(rec->count("begin"), 1);
    EXPECT_GT(rec->count("stay"), 5) << "a stay at every step while it settles";
    // Asleep on the ground: still touching, but silent until it moves again.
    ts.seconds(2);
    ASSERT_TRUE(rb->isSleeping());
    int stays = rec->count("stay");
    ts.seconds(1);
    EXPECT_EQ(rec->count("stay"), stays);
    rb->wakeUp();
    ts.steps(3);
    EXPECT_EQ(rec->count("stay"), stays + 3);
    EXPECT_EQ(rec->count("begin"), 1);
    // Lift it away: one end, then nothing.
    b->setPosition({0, 10});
    ts.steps(2);
    EXPECT_EQ(rec->count("end"), 1);
    EXPECT_EQ(rec->log.back().kind, "end");
    size_t n = rec->log.size();
    ts.steps(20);
    EXPECT_EQ(rec->log.size(), n) << "no events while apart";
    // And it comes back down: a second begin, after the end.
    ts.seconds(2);
    EXPECT_EQ(rec->count("begin"), 2);
    // At most one event per step for this pair.
    for (size_t i = 1; i < rec->log.size(); ++i) EXPECT_LT(rec->log[i - 1].step, rec->log[i].step);
}

// A recorder that says it takes only how contacts start, and a component that takes none.
struct BeginsOnly : test::EventRecorder {
    BeginsOnly() { wantEvents(kContactBegin); }
};
struct Silent : Component {
    WL_COMPONENT(Silent)
    Silent() { wantEvents(0); }
};

TEST(PhysicsWorld, EventsGoOnlyWhereTheyAreTakenAndPairsNobodyHearsAreNotFollowed) {
    PhysicsScene ts;
    ts.ground();
    // Bodies with nothing but physics parts and a silent component (as a sprite): no pair is kept.
    SceneObject* quiet = ts.box({-3, 1});
    quiet->add<Silent>();
    ts.seconds(0.5f);
    EXPECT_EQ(ts.world().touchingPairCount(), 0u) << "nobody on either side takes events";
    // A component that takes begins only hears the begin; one beside it that takes all still
    // hears every stay.
    SceneObject* b = ts.box({0, 1});
    auto* begins = b->add<BeginsOnly>();
    begins->failOnOrder = false;
    auto* all = b->add<test::EventRecorder>();
    ts.seconds(0.5f);
    EXPECT_EQ(begins->count("begin"), 1);
    EXPECT_EQ(begins->count("stay"), 0);
    EXPECT_EQ(all->count("begin"), 1);
    EXPECT_GT(all->count("stay"), 5);
    b->setPosition({0, 10});
    ts.steps(2);
    EXPECT_EQ(begins->count("end"), 0);
    EXPECT_EQ(all->count("end"), 1);
}

TEST(PhysicsWorld, CompoundColliderPairCountsOnce) {
    // A body with two boxes resting on the ground: one begin for each collider pair, not per fixture.
    PhysicsScene ts;
    ts.ground();
    SceneObject* b = ts.box({0, 0.5f}, {1, 1});
    SceneObject* arm = ts.scene->createDetached("Arm");
    arm->setLocalPosition({2, 0});
    arm->add<BoxCollider>();
    ts.scene->attach(arm, b);
    auto* rec = b->add<EventRecorder>();
    ts.seconds(1);
    EXPECT_EQ(rec->count("begin"), 2) << "the box and the arm each touch the ground";
    EXPECT_EQ(b->get<RigidBody>()->b2body()->GetFixtureList() != nullptr, true);
    EXPECT_NEAR(arm->position().y, 0.5f, 0.05f) << "the arm rides on the body";
}

TEST(PhysicsWorld, TriggerEnterAndExitReachBothSides) {
    PhysicsScene ts;
    SceneObject* zone = ts.scene->createDetached("Zone");
    zone->setLocalPosition({0, 5});
    auto* zc = zone->add<BoxCollider>();
    zc->setSize({4, 2});
    zc->setTrigger(true);
    auto* zrec = zone->add<EventRecorder>();
    ts.scene->attach(zone);
    SceneObject* b = ts.box({0, 8});
    auto* brec = b->add<EventRecorder>();
    ts.seconds(2);
    EXPECT_EQ(zrec->count("tbegin"), 1);
    EXPECT_EQ(zrec->count("tend"), 1);
    EXPECT_GT(zrec->count("tstay"), 0);
    EXPECT_EQ(brec->count("tbegin"), 1);
    EXPECT_EQ(brec->count("tend"), 1);
    EXPECT_EQ(brec->count("begin"), 0) << "a trigger never reports contacts";
    EXPECT_EQ(zrec->log.front().other, "Box");
    EXPECT_EQ(brec->log.front().other, "Zone");
    EXPECT_LT(b->position().y, 0) << "the box fell through the trigger";
}

TEST(PhysicsWorld, DisablingAColliderEndsItsContacts) {
    PhysicsScene ts;
    SceneObject* g = ts.ground();
    SceneObject* b = ts.box({0, 0.5f});
    auto* rec = b->add<EventRecorder>();
    ts.steps(10);
    ASSERT_EQ(rec->count("begin"), 1);
    g->get<BoxCollider>()->setEnabled(false);
    ts.steps(1);
    EXPECT_EQ(rec->count("end"), 1);
    ts.steps(30);
    EXPECT_LT(b->position().y, -1) << "nothing holds the box up";
    g->get<BoxCollider>()->setEnabled(true);
    EXPECT_TRUE(g->get<BoxCollider>()->hasShapes());
}

TEST(PhysicsWorld, IgnoredPairPassesThroughAndCollidesAgainAfterUndo) {
    PhysicsScene ts;
    SceneObject* g = ts.ground();
    SceneObject* a = ts.box({0, 3}, {1, 1}, 1, "A");
    SceneObject* b = ts.box({0, 0.5f}, {1, 1}, 1, "B");
    auto* ca = a->get<BoxCollider>();
    auto* cb = b->get<BoxCollider>();
    ts.world().ignoreCollision(ca, cb);
    EXPECT_TRUE(ts.world().isIgnoring(cb, ca));
    ts.seconds(2);
    EXPECT_NEAR(a->position().y, 0.5f, 0.05f) << "A fell through B onto the ground";
    EXPECT_NEAR(b->position().y, 0.5f, 0.05f);
    // Undo: the overlapping pair is looked at again and pushed apart.
    ts.world().ignoreCollision(ca, cb, false);
    EXPECT_FALSE(ts.world().isIgnoring(ca, cb));
    ts.seconds(2);
    EXPECT_GT(std::fabs(a->position().x - b->position().x) + std::fabs(a->position().y - b->position().y),
              0.9f);
    (void)g;
}

TEST(PhysicsWorld, LayerMatrixKeepsLayersApart) {
    PhysicsScene ts;
    PhysicsSettings s;
    s.setLayersCollide(9, 11, false);
    ts.world().applySettings(s);
    SceneObject* g = ts.ground();
    g->setLayer(11);
    SceneObject* car = ts.scene->createDetached("Car");
    car->setLayer(9);
    car->setLocalPosition({0, 2});
    car->add<RigidBody>();
    car->add<BoxCollider>();
    ts.scene->attach(car);
    SceneObject* crate = ts.box({3, 2}, {1, 1}, 1, "Crate");
    ts.seconds(1.5f);
    EXPECT_LT(car->position().y, -1) << "layer 9 passes through layer 11";
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f) << "layer 0 still lands";
    EXPECT_FALSE(ts.world().layersCollide(11, 9));
    EXPECT_TRUE(ts.world().layersCollide(0, 11));
}

TEST(PhysicsWorld, AStaticColliderMovedAndResizedInOneFrameGoesWhereItWasMoved) {
    PhysicsScene ts;
    SceneObject* wall = ts.scene->createDetached("Wall");
    auto* box = wall->add<BoxCollider>();
    box->setSize({1, 1});
    ts.scene->attach(wall);
    ts.steps(1);
    wall->setLocalPosition({10, 0});
    box->setSize({2, 2});
    ts.steps(1);
    auto at = [&](Vec2 p) { return ts.world().overlapCircle(p, 0.1f).size(); };
    EXPECT_EQ(at({10, 0}), 1u);
    EXPECT_EQ(at({10.9f, 0}), 1u) << "resized to 2 x 2";
    EXPECT_EQ(at({0, 0}), 0u) << "nothing left behind";
}

TEST(PhysicsWorld, FastBodiesAreSweptThroughThinWallsAndARestingWorldIsNot) {
    PhysicsScene ts;
    ts.ground();
    SceneObject* resting = ts.box({-20, 0.5f}, {1, 1}, 1, "Resting");
    ts.seconds(1);
    EXPECT_FALSE(ts.world().b2world().GetContinuousPhysics()) << "nothing moves fast: no swept pass";
    // A small box fired at a thin wall: 1.6 units a step against a wall 0.05 thick.
    SceneObject* wall = ts.scene->createDetached("Wall");
    wall->setLocalPosition({10, 3});
    wall->add<BoxCollider>()->setSize({0.05f, 6});
    ts.scene->attach(wall);
    SceneObject* shot = ts.box({0, 1}, {0.2f, 0.2f}, 1, "Shot");
    shot->get<RigidBody>()->setGravityScale(0);
    shot->get<RigidBody>()->setVelocity({80, 0});
    ts.steps(1);
    EXPECT_TRUE(ts.world().b2world().GetContinuousPhysics());
    ts.seconds(1);
    EXPECT_LT(shot->position().x, 10) << "stopped at the wall, not through it";
    EXPECT_NEAR(resting->position().y, 0.5f, 0.02f);
}

// Turning alone: a disc spinning about its own middle sweeps nothing, however fast its rim goes;
// a box or a disc off the centre of mass turning as fast does.
TEST(PhysicsWorld, OnlyShapesThatTurningCarriesAlongAskForTheSweptPass) {
    struct Case {
        const char* what;
        bool disc;
        Vec2 offset;  // of the one shape from the body's centre
        bool swept;
    };
    for (const Case& c : {Case{"a wheel spinning in place", true, {0, 0}, false},
                          Case{"a box turning as fast", false, {0, 0}, true},
                          Case{"a disc off the centre", true, {1, 0}, true}}) {
        PhysicsScene ts;
        PhysicsSettings s;
        s.gravity = {0, 0};
        ts.world().applySettings(s);
        SceneObject* o = ts.scene->createDetached("Spinner");
        auto* rb = o->add<RigidBody>();
        // Centre of mass at the middle of the body, however the shape is placed.
        if (c.disc) {
            auto* d = o->add<CircleCollider>();
            d->setRadius(0.5f);
            d->setOffset(c.offset);
            if (c.offset.x != 0) o->add<CircleCollider>()->setOffset(c.offset * -1);
        } else {
            o->add<BoxCollider>()->setSize({1, 1});
        }
        ts.scene->attach(o);
        rb->setAngularVelocity(3000);  // degrees a second: the rim of a 0.5 disc at 26 units/s
        ts.steps(2);
        EXPECT_EQ(ts.world().b2world().GetContinuousPhysics(), c.swept) << c.what;
    }
}

TEST(PhysicsWorld, OverlapCircleFindsExactlyTheCollidersInRange) {
    PhysicsScene ts;
    PhysicsSettings s;
    s.gravity = {0, 0};
    ts.world().applySettings(s);
    // Boxes of size 1 at x = 0, 2, 4, ... 10; circle at 0 with radius 5.4 reaches boxes up to x = 5.9.
    std::vector<SceneObject*> boxes;
    for (int i = 0; i <= 5; ++i)
        boxes.push_back(ts.box({float(2 * i), 0}, {1, 1}, 1, ("B" + std::to_string(i)).c_str()));
    SceneObject* zone = ts.scene->createDetached("Zone");
    zone->setLocalPosition({0, 3});
    auto* zc = zone->add<CircleCollider>();
    zc->setTrigger(true);
    ts.scene->attach(zone);
    SceneObject* far = ts.box({0, 20}, {1, 1}, 1, "Far");
    (void)far;
    ts.steps(1);
    auto found = ts.world().overlapCircle({0, 0}, 5.4f);
    std::vector<std::string> names;
    for (auto* c : found) names.push_back(c->object().name());
    EXPECT_EQ(names, (std::vector<std::string>{"B0", "B1", "B2", "Zone"}))
        << "B3's near side is at 5.5: out; the zone circle reaches down to 2.5: in";
    found = ts.world().overlapCircle({0, 0}, 5.6f);
    EXPECT_EQ(found.size(), 5u) << "now B3 too";
    EXPECT_TRUE(ts.world().overlapCircle({50, 50}, 3).empty());
    EXPECT_TRUE(ts.world().overlapCircle({0, 0}, -1).empty());
    // A layer mask leaves out what it does not name.
    boxes[1]->setLayer(5);
    found = ts.world().overlapCircle({0, 0}, 5.4f, ~(1u << 5));
    EXPECT_EQ(found.size(), 3u);
}

TEST(PhysicsWorld, PushFieldActsOnlyWhileEnabled) {
    PhysicsScene ts;
    PhysicsSettings s;
    s.gravity = {0, 0};
    ts.world().applySettings(s);
    SceneObject* fieldObj = ts.scene->createDetached("Field");
    auto* area = fieldObj->add<BoxCollider>();
    area->setSize({10, 10});
    area->setTrigger(true);
    auto* field = fieldObj->add<PushField>();
    field->forceMagnitude = 5;
    field->forceAngle = 90;
    field->scaleByMass = true;
    field->setEnabled(false);
    ts.scene->attach(fieldObj);
    auto* rb = ts.box({0, 0}, {1, 1}, 2)->get<RigidBody>();
    auto* outside = ts.box({20, 0})->get<RigidBody>();
    ts.seconds(1);
    EXPECT_EQ(rb->velocity().y, 0) << "disabled: no push";
    EXPECT_TRUE(rb->isSleeping()) << "a field switched on over a sleeping body still finds it";
    field->setEnabled(true);
    ts.steps(5);
    // 5 per unit of mass, for the steps after the field first saw the body.
    float v = rb->velocity().y;
    EXPECT_GT(v, 0);
    EXPECT_NEAR(v, 5 * PhysicsScene::kStep * std::round(v / (5 * PhysicsScene::kStep)), 1e-4f)
        << "a whole number of steps of acceleration 5";
    EXPECT_GE(std::round(v / (5 * PhysicsScene::kStep)), 4);
    EXPECT_EQ(outside->velocity().y, 0);
    field->setEnabled(false);
    float after = rb->velocity().y;
    ts.steps(5);
    EXPECT_NEAR(rb->velocity().y, after, 5 * PhysicsScene::kStep + 1e-4f)
        << "at most the force already given";
    float settled = rb->velocity().y;
    ts.steps(5);
    EXPECT_EQ(rb->velocity().y, settled);
    // Local direction follows the field's turn.
    field->useGlobalAngle = false;
    fieldObj->setRotation(90);
    Vec2 f = field->forceFor(1);
    EXPECT_NEAR(f.x, -5, 1e-4f);
    EXPECT_NEAR(f.y, 0, 1e-4f);
}

TEST(PhysicsWorld, TeleportingAVehicleRootMovesAllItsBodies) {
    PhysicsScene ts;
    ts.ground();
    SceneObject* root = ts.scene->createObject("Vehicle");
    SceneObject* body = ts.box({0, 1}, {2, 0.5f}, 1, "Body", root);
    SceneObject* wheel = ts.box({1, 0.5f}, {0.5f, 0.5f}, 1, "Wheel", root);
    ts.seconds(1);
    Vec2 bodyBefore = body->position().xy(), wheelBefore = wheel->position().xy();
    root->setPosition({30, 5});
    ts.steps(1);
    EXPECT_NEAR(body->position().x - bodyBefore.x, 30, 1e-3f);
    EXPECT_NEAR(wheel->position().x - wheelBefore.x, 30, 1e-3f);
    EXPECT_NEAR(body->get<RigidBody>()->position().x - bodyBefore.x, 30, 1e-3f);
    EXPECT_GT(body->position().y, 4) << "moved up too, then falling";
    // Spawning-like: a tree attached at a pose puts its bodies there.
    SceneObject* t = ts.scene->createDetached("Spawned");
    t->setLocalPosition({-10, 3});
    t->setLocalRotation(90);
    SceneObject* part = ts.scene->createDetached("Part");
    part->setParent(t, false);
    part->setLocalPosition({1, 0});
    part->add<RigidBody>();
    part->add<BoxCollider>();
    ts.scene->attach(t);
    b2Vec2 p = part->get<RigidBody>()->b2body()->GetPosition();
    EXPECT_NEAR(p.x, -10, 1e-4f);
    EXPECT_NEAR(p.y, 4, 1e-4f);
    EXPECT_NEAR(part->get<RigidBody>()->rotation(), 90, 1e-3f);
}

namespace {

// Removes the other object, spawns a new body and switches its own collider off, all inside the handler.
struct Wrecker : Component {
    WL_COMPONENT(Wrecker)
    int calls = 0;
    void onContactBegin(const Contact& c) override {
        if (c.otherObject->name() == "Ground") return;
        ++calls;
        scene().remove(c.otherObject);
        SceneObject* o = scene().createDetached("Debris");
        o->setLocalPosition({5, 5});
        o->add<RigidBody>();
        o->add<BoxCollider>();
        scene().attach(o);
        c.collider->setEnabled(false);
    }
};

}  // namespace

namespace {
struct CountAll : Component {
    WL_COMPONENT(CountAll)
    int* n = nullptr;
    explicit CountAll(int* p = nullptr) : n(p) {}
    void onContactBegin(const Contact&) override { ++*n; }
    void onContactStay(const Contact&) override { ++*n; }
    void onContactEnd(const Contact&) override { ++*n; }
};
}  // namespace

TEST(PhysicsWorld, RemovingSpawningAndDisablingInsideAHandlerIsSafe) {
    PhysicsScene ts;
    ts.ground();
    // Two boxes land on the base in the same step; its handler removes each, spawns a body and
    // switches its own collider off while the step's events are still being handed out.
    SceneObject* base = ts.box({0, 0.5f}, {4, 1}, 1, "Base");
    auto* w = base->add<Wrecker>();
    int heardA = 0, heardB = 0;
    ts.box({-1, 1.5f}, {1, 1}, 1, "A")->add<CountAll>(&heardA);
    ts.box({1, 1.5f}, {1, 1}, 1, "B")->add<CountAll>(&heardB);
    ts.seconds(1);
    EXPECT_EQ(w->calls, 2);
    EXPECT_EQ(ts.scene->findPath("A"), nullptr);
    EXPECT_EQ(ts.scene->findPath("B"), nullptr);
    EXPECT_EQ(heardA, 0) << "removed by the base's handler before its own turn";
    EXPECT_EQ(heardB, 0);
    EXPECT_NE(ts.scene->findPath("Debris"), nullptr);
    EXPECT_FALSE(base->get<BoxCollider>()->hasShapes());
    ts.seconds(1);
    EXPECT_LT(base->position().y, 0) << "with its collider off the base fell through the ground";
}

namespace {
struct RemoveOther : Component {
    WL_COMPONENT(RemoveOther)
    void onContactBegin(const Contact& c) override {
        if (c.otherObject->name() != "Ground") scene().remove(c.otherObject);
    }
};
}  // namespace

TEST(PhysicsWorld, ObjectRemovedEarlierInTheStepGetsNoEvents) {
    PhysicsScene ts;
    ts.ground();
    // The base was made first, so its pair comes first; it removes the box before the box's turn.
    SceneObject* base = ts.box({0, 0.5f}, {4, 1}, 1, "Base");
    base->add<RemoveOther>();
    SceneObject* box = ts.box({0, 1.5f}, {1, 1}, 1, "Box");
    int heard = 0;
    box->add<CountAll>(&heard);
    ts.seconds(1);
    EXPECT_EQ(ts.scene->findPath("Box"), nullptr);
    EXPECT_EQ(heard, 0);
}

TEST(PhysicsWorld, NonFiniteBodyIsTakenOutWithOneLogLine) {
    PhysicsScene ts;
    ts.ground();
    SceneObject* bad = ts.box({0, 3}, {1, 1}, 1, "Bad");
    SceneObject* good = ts.box({3, 3}, {1, 1}, 1, "Good");
    ts.steps(5);
    bad->get<RigidBody>()->setVelocity({std::nanf(""), 0});
    ts.seconds(2);
    int lines = 0;
    for (auto& l : ts.services.log.lines()) lines += l.find("\"Bad\" is taken out") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(bad->get<RigidBody>()->isSimulated());
    EXPECT_TRUE(std::isfinite(bad->position().x) && std::isfinite(bad->position().y));
    EXPECT_NEAR(good->position().y, 0.5f, 0.05f) << "the rest of the world is untouched";
    // A force that is not finite, and an object moved to infinity, are caught the same way.
    auto* f = ts.box({6, 3}, {1, 1}, 1, "Forced")->get<RigidBody>();
    f->addForce({INFINITY, 0});
    SceneObject* moved = ts.box({9, 3}, {1, 1}, 1, "Moved");
    moved->setPosition({INFINITY, 0});
    ts.steps(3);
    EXPECT_FALSE(f->isSimulated());
    EXPECT_FALSE(moved->get<RigidBody>()->isSimulated());
    EXPECT_TRUE(ts.services.log.contains("\"Forced\" is taken out"));
    EXPECT_TRUE(ts.services.log.contains("\"Moved\" is taken out"));
    EXPECT_NEAR(good->position().y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, ABodyRemovedLetsGoOfCollidersWithoutShapesToo) {
    PhysicsScene ts;
    ts.ground();
    SceneObject* runner = ts.box({0, 0.5f}, {1, 1}, 1, "Runner");
    // A second collider that is switched off holds no shapes, yet belongs to the body.
    auto* spare = runner->add<BoxCollider>();
    spare->setEnabled(false);
    ts.seconds(0.1f);
    ASSERT_EQ(spare->attachedRigidbody(), runner->get<RigidBody>());
    ts.scene->remove(runner->get<RigidBody>());
    ts.seconds(0.1f);
    EXPECT_EQ(spare->attachedRigidbody(), nullptr);
    // Switched on again it becomes ground, and its contacts name no body.
    spare->setEnabled(true);
    int heard = 0;
    ts.box({0, 2}, {1, 1}, 1, "Faller")->add<CountAll>(&heard);
    ts.seconds(1);
    EXPECT_GT(heard, 0);
    EXPECT_EQ(spare->attachedRigidbody(), nullptr);
}
