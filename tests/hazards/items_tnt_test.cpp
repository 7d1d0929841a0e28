// Explosive crates: what sets one off, what its blast does to what lies around it, and chains.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <vector>

#include "engine/physics/fixed_joint.h"
#include "engine/physics/push_field.h"
#include "engine/render/sprite.h"
#include "hazard_fixture.h"
#include "hazards/hazard_stats.h"

namespace wl::test {
namespace {

using ItemsTntTest = HazardTest;

// Top-level smoke puffs, in the order the crates went off.
std::vector<float> smokeXs(Scene& s) {
    std::vector<float> xs;
    // Only roots that are not being removed count, so a puff drops out of the list as soon as its
    // removal starts.
    for (SceneObject* o : s.roots())
        if (o->name() == "Smoke" && !o->removing()) xs.push_back(o->position().x);
    return xs;
}

// Boom() is called by hand and its effects are checked with no frame in between, so they have to
// happen inside the call. The crate's own removal is the part that waits for game time.
TEST_F(ItemsTntTest, BlastHidesTheCrateShowsTheExplosionBangsSmokesAndTheCrateGoesTwoSecondsLater) {
    levelManagers();
    ItemsTnt* t = crate({0, 0});
    ts.frame();
    SceneObject& o = t->object();
    ASSERT_TRUE(t->_audio);
    EXPECT_EQ(t->_audio->clip, ClipRef{"explosion"});
    EXPECT_EQ(t->_audio->priority, 200);
    EXPECT_FALSE(t->_audio->mute);
    EXPECT_FALSE(o.findChild("Explosion")->activeSelf());

    t->Boom();
    EXPECT_TRUE(t->_on);
    EXPECT_FALSE(o.get<BoxCollider>()->enabled());
    EXPECT_FALSE(o.get<Sprite>()->enabled());
    EXPECT_TRUE(o.findChild("Explosion")->activeSelf());
    EXPECT_TRUE(o.get<RigidBody>()->isKinematic());
    EXPECT_EQ(t->_audio->playRequests(), 1u);
    EXPECT_EQ(smokeXs(*ts.scene), (std::vector<float>{0}));
    EXPECT_EQ(ts.scene->module<HazardStats>().explosions, 1);
    // Gone off once: later calls, hits and fire change nothing.
    t->Boom();
    // A Fire trigger sets off a fresh crate, so here it is the blast already done that must turn
    // it away: play requests and explosion count both stay at 1.
    t->onTriggerBegin(*thing("Fire", 0, true)->get<Collider>());
    EXPECT_EQ(t->_audio->playRequests(), 1u);
    EXPECT_EQ(ts.scene->module<HazardStats>().explosions, 1);

    // The handle turns false when the object is gone, so it can still be asked at a point where
    // `o` and `t` must no longer be used. The two looks fall at 1.95 s and 2.05 s, either side of
    // two seconds.
    Ref<SceneObject> keep = &o;
    runGame(1.95f);
    EXPECT_TRUE(keep);
    runGame(0.1f);
    EXPECT_FALSE(keep);
    // The smoke is a root of its own and outlives the crate: still there at 2.05 s, gone by 5.05
    // s.
    EXPECT_EQ(smokeXs(*ts.scene).size(), 1u);
    runGame(3.0f);
    EXPECT_TRUE(smokeXs(*ts.scene).empty());
}

// Both speeds are squared, the form in which they are held against maxForce; the test takes their
// roots to build the velocities.
struct SpeedCase {
    float ownSqr, relativeSqr;
    bool goesOff;
};

class ItemsTntSpeedTest : public HazardTest, public ::testing::WithParamInterface<SpeedCase> {};

// Squared speeds against maxForce 100, strictly above: its own speed or the contact's relative one.
TEST_P(ItemsTntSpeedTest, ContactSetsItOffOnlyAboveMaxForce) {
    levelManagers();
    ItemsTnt* t = crate({0, 0}, 100);
    ts.frame();
    SceneObject* other = thing("");
    // The contact is filled in by hand, without a collision, so each speed can be set apart from
    // the other. An own speed of 100.5 squared becomes about 10.025 along x.
    Contact c;
    c.collider = t->object().get<Collider>();
    c.otherCollider = other->get<Collider>();
    c.otherObject = other;
    c.impactVelocity = Vec2{std::sqrt(GetParam().ownSqr), 0};
    c.relativeVelocity = Vec2{0, -std::sqrt(GetParam().relativeSqr)};
    c.points.push(ContactPoint{{0, -0.5f}, {0, 1}, 0});
    t->onContactBegin(c);
    EXPECT_EQ(t->_on, GetParam().goesOff);
}

// A squared speed of exactly 100 must not set the crate off. The pair 99 and 99 would add up to
// 198, so a crate that stays whole there shows that the two speeds are compared one by one and not
// summed.
INSTANTIATE_TEST_SUITE_P(Thresholds, ItemsTntSpeedTest,
                         ::testing::Values(SpeedCase{100, 0, false}, SpeedCase{100.5f, 0, true},
                                           SpeedCase{0, 100, false}, SpeedCase{0, 100.5f, true},
                                           SpeedCase{99, 99, false}, SpeedCase{0, 0, false}));

TEST_F(ItemsTntTest, AFallingCrateGoesOffOnLandingOnlyWhenItHitsHardEnough) {
    levelManagers();
    thing("Concrete", 11, false, Vec2{0, -0.5f}, Vec2{100, 1});
    // From 5 units up a crate lands at a squared speed of about 2 g h = 98 (far apart: no chain).
    ItemsTnt* soft = crate({-40, 5.5f}, 200);
    ItemsTnt* hard = crate({40, 5.5f}, 50);
    // The crate's centre starts at 5.5 and its half height is 0.5, over a floor whose top is at 0.
    // The 5-unit fall takes about a second, so both have landed within 1.5 s; 98 lies below 200
    // and above 50.
    runGame(1.5f);
    EXPECT_FALSE(soft->_on);
    EXPECT_TRUE(hard->_on);
}

TEST_F(ItemsTntTest, OnlyAFireTriggerSetsItOff) {
    levelManagers();
    ItemsTnt* t = crate({0, 0});
    ts.frame();
    t->onTriggerBegin(*thing("Oil", 0, true)->get<Collider>());
    // The tag is matched with its case: "fire" does nothing, while "Fire" then sets off the same
    // crate.
    t->onTriggerBegin(*thing("fire", 0, true)->get<Collider>());
    EXPECT_FALSE(t->_on);
    t->onTriggerBegin(*thing("Fire", 0, true)->get<Collider>());
    EXPECT_TRUE(t->_on);
}

TEST_F(ItemsTntTest, BoomPressSetsOffEveryPickupCrateWhereverItIs) {
    levelManagers();
    // The crates stand at least 100 units apart, far beyond the distance at which one blast sets
    // off another, so a crate that goes off here did so by the press and not by a chain.
    std::vector<ItemsTnt*> pickups = {crate({0, 0}, 100, true), crate({200, 0}, 100, true), crate({-300, 50}, 100, true)};
    ItemsTnt* plain = crate({100, 0});
    ts.frames(2);
    for (ItemsTnt* t : pickups) EXPECT_FALSE(t->_on);
    ts.frame(FrameInput{.held = {"Boom"}});
    for (ItemsTnt* t : pickups) EXPECT_TRUE(t->_on);
    EXPECT_FALSE(plain->_on);
    EXPECT_EQ(ts.scene->module<HazardStats>().explosions, 3);
}

// A crate met in the radius has its whole blast, its own look around included, before the first goes
// on: A (0) finds B (20) and C (25); B finds D (45) before A comes to C.
TEST_F(ItemsTntTest, ChainGoesOffInOneCallEachNestedBlastRunningInFull) {
    levelManagers();
    ItemsTnt* a = crate({0, 0});
    ItemsTnt* b = crate({20, 0});
    // D is 45 from A but 25 from B, so it can go off only through another crate. C is also in B's
    // range, 5 away, so the expected order 0, 20, 45, 25 needs B to meet D before C; going
    // outwards level by level would give 0, 20, 25, 45.
    ItemsTnt* d = crate({45, 0});
    ItemsTnt* c = crate({25, 0});
    // 31 units from D, its nearest neighbour, which is out of reach, while 25 units is still
    // within it.
    ItemsTnt* far = crate({76, 0});
    ts.frame();
    a->Boom();
    EXPECT_TRUE(b->_on && c->_on && d->_on);
    EXPECT_FALSE(far->_on);
    EXPECT_EQ(smokeXs(*ts.scene), (std::vector<float>{0, 20, 45, 25}));
}

struct RowRun {
    HazardTest* test;
    ItemsTnt* first;
};

// Has the signature pthread_create asks for; the argument is a RowRun owned by the test, which
// must stay alive until the join.
void* setOffRow(void* arg) {
    static_cast<RowRun*>(arg)->first->Boom();
    return nullptr;
}

// 2000 crates a metre apart: set off on a thread with a small stack, which a chain that nested one
// call per crate would overflow long before its end.
TEST_F(ItemsTntTest, RowOfTwoThousandGoesOffAtOnceWithoutTheStackGrowing) {
    levelManagers();
    std::vector<ItemsTnt*> row;
    // Centres are 1.5 apart and crates one unit wide, so there are gaps of 0.5 and no contacts.
    // The push radius of 0.4 keeps each field inside its own crate, leaving the chain as the thing
    // that carries the blast along.
    for (int i = 0; i < 2000; ++i) row.push_back(crate({float(i) * 1.5f, 0}, 100, false, 0.4f));
    ts.frame();
    RowRun run{this, row.front()};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 128 KiB shared by 2000 crates is about 65 bytes each, too little for a nested call per
    // crate.
    pthread_attr_setstacksize(&attr, 128 * 1024);
    pthread_t th;
    // A failed start has to end the test here, since there would be no thread to join.
    ASSERT_EQ(pthread_create(&th, &attr, setOffRow, &run), 0);
    // The join comes before any crate is read, so the counts below see everything the other thread
    // wrote.
    pthread_join(th, nullptr);
    pthread_attr_destroy(&attr);
    int on = 0;
    for (ItemsTnt* t : row) on += t->_on;
    EXPECT_EQ(on, 2000);
    EXPECT_EQ(ts.scene->module<HazardStats>().explosions, 2000);
}

TEST_F(ItemsTntTest, BlastLimpsEveryFigureWithAPartInRangeExceptItsOwnPhysicsParts) {
    levelManagers();
    std::string withOwn = twoPartFigure("");
    // Puts the hand on layer 12 by inserting text right after its name, so the search relies on
    // twoPartFigure() writing that name with exactly this spacing.
    withOwn.insert(withOwn.find("\"name\": \"Hand_r\"") + std::string("\"name\": \"Hand_r\"").size(), ", \"layer\": 12");
    SceneObject* near = spawnFigure(withOwn, {12, 3, 0});
    // At (33, 3) the figure is about 33 units away and must stay untouched; the near one, at (12,
    // 3), is about 12 away.
    SceneObject* far = spawnFigure(twoPartFigure(""), {33, 3, 0});
    ItemsTnt* t = crate({0, 0});
    ts.frame();
    Enemy* ne = near->get<Enemy>();
    Enemy* fe = far->get<Enemy>();
    RigidBody* own = near->findChild("Hand_r")->get<RigidBody>();
    // Made kinematic by hand so that a blast which did free this part would show up as a change.
    own->setKinematic(true);
    ASSERT_TRUE(near->findChild("spine2a")->get<RigidBody>()->isKinematic());
    t->Boom();
    EXPECT_TRUE(ne->sleep);
    RigidBody* torso = near->findChild("spine2a")->get<RigidBody>();
    EXPECT_FALSE(torso->isKinematic());
    EXPECT_EQ(torso->gravityScale(), 1.0f);
    EXPECT_TRUE(own->isKinematic());
    EXPECT_FALSE(fe->sleep);
    EXPECT_TRUE(far->findChild("spine2a")->get<RigidBody>()->isKinematic());
    // Limp, not knocked the other way: the runner's rules are not run by the blast.
    EXPECT_FALSE(ne->offRun);
}

// A body with two fixed joints within reach, on layer 9 or not.
SceneObject* held(TestScene& ts, Vec2 at, int layer) {
    // Built detached, so layer, body and both joints are in place before the scene first sees the
    // object.
    SceneObject* o = ts.scene->createDetached("Held");
    o->setLayer(layer);
    o->setPosition(Vec3{at, 0});
    o->add<RigidBody>();
    o->add<BoxCollider>();
    o->add<FixedJoint>();
    o->add<FixedJoint>();
    ts.scene->attach(o);
    return o;
}

TEST_F(ItemsTntTest, BlastBreaksTheFirstFixedJointOfEachBodyInRangeButNotTheVehiclesOwn) {
    levelManagers();
    SceneObject* loose = held(ts, {5, 0}, 0);
    // As far from the crate as the loose body, 5 units on the other side, so the layer alone makes
    // the difference.
    SceneObject* vehicle = held(ts, {-5, 0}, 9);
    SceneObject* away = held(ts, {40, 0}, 0);
    ItemsTnt* t = crate({0, 0});
    ts.frame();
    // Taken before the blast because the broken joint is switched off at once but leaves the
    // object by the next frame; lj[0] must not be used after that.
    std::vector<FixedJoint*> lj = loose->getAll<FixedJoint>();
    t->Boom();
    EXPECT_FALSE(lj[0]->enabled());
    EXPECT_TRUE(lj[1]->enabled());
    ts.frame();
    EXPECT_EQ(loose->getAll<FixedJoint>().size(), 1u);
    EXPECT_EQ(vehicle->getAll<FixedJoint>().size(), 2u);
    EXPECT_EQ(away->getAll<FixedJoint>().size(), 2u);
    for (FixedJoint* j : vehicle->getAll<FixedJoint>()) EXPECT_TRUE(j->enabled());
}

TEST_F(ItemsTntTest, PushFieldPulsesForATenthOfASecondWhenABodyIsInRange) {
    levelManagers();
    SceneObject* box = ts.scene->createObject("Box");
    // Within the field's radius of 3 but clear of the crate, and without gravity, so the upward
    // speed comes from the field alone.
    box->setPosition(Vec3{1.5f, 0, 0});
    RigidBody* rb = box->add<RigidBody>();
    rb->setGravityScale(0);
    box->add<BoxCollider>()->setSize({0.5f, 0.5f});
    ItemsTnt* t = crate({0, 0});
    ts.frame();
    PushField* field = t->object().findChild("Blast")->get<PushField>();
    ASSERT_FALSE(field->enabled());
    t->Boom();
    EXPECT_TRUE(field->enabled());
    // Looks at 0.08 s and 0.12 s fall either side of the tenth of a second. Pushing at 50 for 0.1
    // s gives about 5 units a second, and the bounds of 2 and 7 leave room for whole physics
    // steps.
    runGame(0.08f);
    EXPECT_TRUE(field->enabled());
    runGame(0.04f);
    EXPECT_FALSE(field->enabled());
    // 50 units/s² up for about the pulse: a few units a second, and then no more.
    const float vy = rb->velocity().y;
    EXPECT_GT(vy, 2.0f);
    EXPECT_LT(vy, 7.0f);
    runGame(0.2f);
    EXPECT_FLOAT_EQ(rb->velocity().y, vy);
}

TEST_F(ItemsTntTest, NothingWithABodyInRangeMeansNoPulse) {
    levelManagers();
    // The floor lies right under the crate, well within reach, but has no body to push. The
    // crate's own body must not count either, or the field would come on.
    thing("Concrete", 11, false, Vec2{0, -1}, Vec2{10, 1});
    ItemsTnt* t = crate({0, 0});
    ts.frame();
    t->Boom();
    EXPECT_FALSE(t->object().findChild("Blast")->get<PushField>()->enabled());
}

TEST_F(ItemsTntTest, BangFollowsTheTimeScaleAndIsSilentInTheMainMenu) {
    levelManagers();
    ItemsTnt* t = crate({0, 0});
    ts.frame();
    EXPECT_FLOAT_EQ(t->_audio->pitch, 1.0f);
    gm->PlaySlowMo();
    ts.frame();
    EXPECT_FLOAT_EQ(t->_audio->pitch, ts.services.time.timeScale);
    EXPECT_LT(t->_audio->pitch, 1.0f);

    // This crate has no sprite, explosion child or push field, so Boom() also has to cope without
    // them. It still goes off; just its sound is muted.
    SceneObject* menuCrate = ts.scene->spawn(parse(R"({ "name": "MenuCrate", "components": [
        { "type": "RigidBody" }, { "type": "BoxCollider" }, { "type": "ItemsTnt", "is_main_menu": true } ] })",
                                                   "menu_crate"),
                                             Vec3{100, 0, 0});
    ts.frame();
    ItemsTnt* m = menuCrate->get<ItemsTnt>();
    m->Boom();
    EXPECT_TRUE(m->_on);
    EXPECT_TRUE(m->_audio->mute);
}

}  // namespace
}  // namespace wl::test
