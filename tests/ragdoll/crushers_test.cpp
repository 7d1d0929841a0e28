// The press's motor switched by its height, and the grinder that swallows figure parts.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/slider_joint.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite.h"
#include "ragdoll/jernova.h"
#include "ragdoll/press.h"
#include "ragdoll_fixture.h"

namespace wl::test {
namespace {

class PressTest : public RagdollTest {
  protected:
    // A weightless block on a vertical slider below a frame at height 100, drawn with `sprite`.
    Press* press(const std::string& sprite = "boxOutlined", float mass = 10) {
        SceneObject* frame = ts.scene->createObject("PressFrame");
        frame->setPosition(Vec3{0, 100, 0});
        SceneObject* b = ts.scene->createDetached("Block");
        b->setParent(frame, false);
        auto* rb = b->add<RigidBody>();
        rb->setMass(mass);
        rb->setGravityScale(0);
        b->add<BoxCollider>();
        b->add<Sprite>()->sprite = SpriteRef{sprite};
        auto* slide = b->add<SliderJoint>();
        slide->setAngle(90);
        slide->setMotor({0, 1000});
        slide->setUseMotor(false);
        b->add<AudioSource>()->clip = ClipRef{"press"};
        Press* p = b->add<Press>();
        ts.scene->attach(b, frame);
        ts.frame();
        return p;
    }
    void at(Press* p, float y) {
        p->object().setLocalPosition(Vec3{0, y, 0});
        ts.frame();
    }
};

TEST_F(PressTest, MotorRunsFromAboveFiveUntilBelowMinusFiveBothTestsStrict) {
    Press* p = press();
    SliderJoint* s = p->_slide.get();
    ASSERT_TRUE(s);
    AudioSource* thump = p->object().get<AudioSource>();
    const struct {
        float y;
        bool up, motor;
    } path[] = {{0, false, false}, {-6, false, false}, {5, false, false},  {5.01f, true, true},
                {5, true, true},   {0, true, true},    {-5, true, true},   {-5.01f, false, false},
                {-5, false, false}, {5, false, false}, {6, true, true}};
    for (const auto& step : path) {
        at(p, step.y);
        EXPECT_EQ(p->_up, step.up) << "at " << step.y;
        EXPECT_EQ(s->useMotor(), step.motor) << "at " << step.y;
    }
    // One stroke ended below -5 with the motor running: one thump; starting low made none.
    EXPECT_EQ(thump->playRequests(), 1u);
}

// Switched off mid-stroke (a level stops its presses once the vehicle has gone by), a press lets its
// motor go instead of holding the block on its lower stop for ever; switched on again, its rule
// picks up where the block is.
TEST_F(PressTest, SwitchedOffItLetsItsMotorGoAndOnAgainItGoesOn) {
    Press* p = press();
    SliderJoint* s = p->_slide.get();
    ASSERT_TRUE(s);
    at(p, 6);
    at(p, 0);
    ASSERT_TRUE(s->useMotor());
    p->setEnabled(false);
    EXPECT_FALSE(s->useMotor());
    at(p, -2);
    EXPECT_FALSE(s->useMotor());
    p->setEnabled(true);
    at(p, -2);
    EXPECT_TRUE(p->_up);
    EXPECT_TRUE(s->useMotor());
}

TEST_F(PressTest, BlockDrawnWithTheHeadSpriteIsThreeTimesAsHeavy) {
    EXPECT_FLOAT_EQ(press("Head", 10)->object().get<RigidBody>()->mass(), 30);
    EXPECT_FLOAT_EQ(press("head", 10)->object().get<RigidBody>()->mass(), 10);
    EXPECT_FLOAT_EQ(press("boxOutlined", 10)->object().get<RigidBody>()->mass(), 10);
}

class GrinderTest : public RagdollTest {
  protected:
    void SetUp() override {
        RagdollTest::SetUp();
        managers();
        SceneObject* g = ts.scene->createObject("Grinder");
        g->add<BoxCollider>()->setTrigger(true);
        exit = ts.scene->createObject("Exit");
        exit->setPosition(Vec3{50, 10, 0});
        splash = exit->add<ParticleEffect>();
        splash->playOnCreate = false;
        splash->stop();
        grinder = g->add<Jernova>();
        grinder->_exit = exit;
        ts.frame();
    }
    int bloods() const { return int(named("Blood").size()); }
    Jernova* grinder = nullptr;
    SceneObject* exit = nullptr;
    ParticleEffect* splash = nullptr;
};

TEST_F(GrinderTest, TakesOnlyEnemyTaggedPartsWithABody) {
    figure();
    SceneObject* noBody = thing("Enemy");
    grinder->onTriggerBegin(*noBody->get<Collider>());
    arm->object().setTag("Saw");
    grinder->onTriggerBegin(*arm->object().get<Collider>());
    ts.frames(2);
    EXPECT_EQ(arm->object().parent(), root);
    EXPECT_TRUE(arm->object().get<HingeJoint>()->enabled());
    EXPECT_EQ(noBody->parent(), nullptr);
    EXPECT_NE(noBody->position().xy(), exit->position().xy());
    EXPECT_EQ(bloods(), 0);
    EXPECT_FALSE(splash->isPlaying());
}

TEST_F(GrinderTest, EveryPartSwallowedInAFrameComesOutAtTheExitWithItsOwnSplash) {
    figure();
    SceneObject& a = arm->object();
    SceneObject& t = torso->object();  // no hinge of its own
    grinder->onTriggerBegin(*a.get<Collider>());
    grinder->onTriggerBegin(*t.get<Collider>());
    // Cut loose at once, out a frame later.
    EXPECT_FALSE(a.get<HingeJoint>()->enabled());
    EXPECT_EQ(a.parent(), root);
    ts.frame();
    for (SceneObject* part : {&a, &t}) {
        EXPECT_EQ(part->parent(), nullptr) << part->name();
        EXPECT_NEAR(part->position().x, 50, 1e-4f) << part->name();
        EXPECT_NEAR(part->position().y, 10, 1e-4f) << part->name();
    }
    EXPECT_EQ(bloods(), 2);
    for (SceneObject* b : named("Blood")) EXPECT_EQ(b->position().xy(), exit->position().xy());
    EXPECT_TRUE(splash->isPlaying());
    // Nothing is scored by the grinder itself.
    EXPECT_EQ(gm->scoreUdary + gm->scorePerelomy + gm->scoreBodyParts, 0);
    runGame(1.6f);
    EXPECT_EQ(bloods(), 0);
}

}  // namespace
}  // namespace wl::test
