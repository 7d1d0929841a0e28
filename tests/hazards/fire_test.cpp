// Torches burn on a rhythm of game time; flammable props catch fire from oil for five seconds.
#include <gtest/gtest.h>

#include "engine/render/particle_effect.h"
#include "hazard_fixture.h"
#include "hazards/flammable.h"
#include "hazards/torch.h"

namespace wl::test {
namespace {

class TorchTest : public HazardTest {
  protected:
    Torch* torch(bool selfActive) {
        SceneObject* o = ts.scene->spawn(parse(R"({ "name": "Torch", "components": [
            { "type": "Torch", "selfActive": )" + std::string(selfActive ? "true" : "false") +
                                                   R"( } ],
          "children": [ { "name": "Flame", "components": [ { "type": "ParticleEffect", "looping": true } ] } ] })",
                                               "torch"));
        ts.frame();
        return o->get<Torch>();
    }
    bool burning(Torch* t) { return t->particles->isPlaying(); }
};

TEST_F(TorchTest, BurnsOrStaysDarkFromTheStartUntilItsRhythmIsStarted) {
    Torch* lit = torch(true);
    Torch* dark = torch(false);
    ASSERT_TRUE(lit->particles && dark->particles);
    EXPECT_EQ(&lit->particles->object(), lit->object().findChild("Flame"));
    runGame(20);
    EXPECT_TRUE(burning(lit));
    EXPECT_FALSE(burning(dark));
    EXPECT_FALSE(lit->active);
}

// Defaults: 2 s burning, 3 s dark, in game time (probed in the middle of each phase).
TEST_F(TorchTest, RhythmAlternatesTwoSecondsBurningAndThreeDark) {
    Torch* t = torch(false);
    t->Activate();
    EXPECT_TRUE(burning(t));
    EXPECT_TRUE(t->active);
    const struct {
        float after;
        bool lit;
    } probes[] = {{1.0f, true}, {2.0f, false}, {2.5f, true}, {2.0f, false}, {3.0f, true}};
    for (const auto& p : probes) {
        runGame(p.after);
        EXPECT_EQ(burning(t), p.lit) << "at " << ts.services.time.time;
        EXPECT_EQ(t->active, p.lit);
    }
}

TEST_F(TorchTest, SlowMotionStretchesTheRhythmAndTimeScaleZeroHoldsIt) {
    Torch* t = torch(false);
    t->activeTime = 1;
    t->pauseTime = 1;
    t->Activate();
    ts.services.time.timeScale = 0;
    ts.frames(600);  // ten seconds of real time, none of game time
    EXPECT_TRUE(burning(t));
    EXPECT_TRUE(t->active);
    ts.services.time.timeScale = 0.5f;
    ts.run(1.5f);  // 0.75 s of game time: still in the first second
    EXPECT_TRUE(burning(t));
    ts.run(1.0f);  // 1.25 s of game time
    EXPECT_FALSE(burning(t));
}

class FlammableTest : public HazardTest {
  protected:
    int flames(SceneObject& o) {
        int n = 0;
        for (SceneObject* c : o.children()) n += c->name() == "ObjectFire" && !c->removing();
        return n;
    }
};

TEST_F(FlammableTest, OilSetsItAlightForFiveSecondsWithoutStackingOrExtending) {
    levelManagers();
    SceneObject* prop = ts.scene->createObject("Barrel");
    Flammable* f = prop->add<Flammable>();
    SceneObject* oil = thing("Oil", 0, true);
    f->onTriggerBegin(*thing("Fire", 0, true)->get<Collider>());
    EXPECT_EQ(flames(*prop), 0);
    f->onTriggerBegin(*oil->get<Collider>());
    ASSERT_EQ(flames(*prop), 1);
    EXPECT_EQ(f->fire()->localPosition(), (Vec3{0, 0, 0}));
    runGame(3);
    f->onTriggerBegin(*thing("Oil", 0, true)->get<Collider>());  // a second puddle while burning
    EXPECT_EQ(flames(*prop), 1);
    runGame(2.1f);  // five seconds after the first: the second puddle did not extend it
    EXPECT_EQ(flames(*prop), 0);
    EXPECT_FALSE(f->fire());
    f->onTriggerBegin(*oil->get<Collider>());
    EXPECT_EQ(flames(*prop), 1);
}

// Staying in one puddle burns once: only entering a trigger lights it.
TEST_F(FlammableTest, StayingInAPuddleBurnsOnce) {
    levelManagers();
    thing("Oil", 0, true, Vec2{0, 0}, Vec2{4, 4});
    SceneObject* prop = ts.scene->createObject("Barrel");
    prop->add<RigidBody>()->setGravityScale(0);
    prop->add<BoxCollider>()->setSize({0.5f, 0.5f});
    prop->add<Flammable>();
    ts.frames(2);
    EXPECT_EQ(flames(*prop), 1);
    runGame(6);
    EXPECT_EQ(flames(*prop), 0);
}

}  // namespace
}  // namespace wl::test
