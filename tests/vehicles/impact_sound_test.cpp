// A vehicle's own crash sound: heard from a hard enough hit, louder for harder ones up to a cap, at
// most one in a short while, handed from wheels and parts to the body's voice, and never for the
// vehicle's own rider or a part that broke away earlier.
#include "vehicles/impact_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/contact.h"
#include "vehicle_fixture.h"
#include "vehicles/chassis.h"

namespace wl::test {
namespace {

TEST(ImpactSoundRule, LoudnessGrowsFromTheThresholdAndStopsAtTheTop) {
    ImpactSound s;
    s.minSpeed = 3, s.fullSpeed = 13, s.volume = 0.8f;
    const float quiet = 0.8f * ImpactSound::kQuietest;
    struct Case {
        float speed, want;
    } cases[] = {{0, 0}, {2.99f, 0}, {3, quiet}, {8, quiet + (0.8f - quiet) * 0.5f}, {13, 0.8f}, {40, 0.8f}};
    for (const Case& c : cases) EXPECT_NEAR(s.loudness(c.speed), c.want, 1e-5f) << c.speed;
}

TEST(ImpactSoundRule, AHitCountsTheNormalSpeedByTheShareTheOtherSideTakes) {
    TestScene ts;
    auto body = [&](const char* name, float mass, bool kinematic) {
        RigidBody* rb = ts.object(name)->add<RigidBody>();
        rb->setMass(mass);
        if (kinematic) rb->setKinematic(true);
        return rb;
    };
    RigidBody* limb = body("Limb", 1, false);
    RigidBody* crate = body("Crate", 9, false);
    RigidBody* press = body("Press", 1, true);
    struct Case {
        RigidBody* other;
        Vec2 normal, relative;
        float want;
    } cases[] = {
        {nullptr, {0, 1}, {0, 10}, 10},  // the ground takes it all
        {nullptr, {0, 1}, {8, 0}, 0},    // sliding along it is no hit
        {nullptr, {0, 1}, {6, -8}, 8},   // a landing at a slant: only the part across the ground
        {crate, {1, 0}, {-10, 0}, 5},    // as heavy as the vehicle: half
        {limb, {1, 0}, {-10, 0}, 1},     // a ninth of the vehicle: a tenth
        {press, {0, -1}, {0, -4}, 4},    // a machine moved by code does not give way
    };
    for (const Case& c : cases) {
        Contact k;
        k.points.push({{0, 0}, c.normal, 0});
        k.otherBody = c.other;
        k.relativeVelocity = c.relative;
        k.mass = 9;
        EXPECT_NEAR(ImpactSound::hitSpeed(k, 9), c.want, 1e-4f) << c.relative.x << "," << c.relative.y;
    }
    Contact none;
    none.relativeVelocity = {0, 20};
    EXPECT_EQ(ImpactSound::hitSpeed(none, 9), 0) << "a touch without points";
}

// A box vehicle with the lead on its body and a follower on a wheel, dropped onto flat ground.
class ImpactSoundTest : public VehicleTest {
  protected:
    void SetUp() override {
        addGround(scene(), 0);
        rig_ = spawnCar({.at = {0, 1.5f}, .controller = false});
        lead = rig_.body->add<ImpactSound>();
        lead->clips = {ClipRef{"a"}, ClipRef{"b"}, ClipRef{"c"}};
        lead->_audio = rig_.audio;
        lead->minSpeed = 3, lead->fullSpeed = 15, lead->volume = 1;
        for (SceneObject* w : {rig_.front, rig_.back}) {
            ImpactSound* f = w->add<ImpactSound>();
            f->_lead = lead;
            f->minSpeed = 5;
        }
        frames(120);  // settled
        heard();
    }
    // The sounds asked for since the last call.
    std::vector<AudioSource::OneShot> heard() { return rig_.audio->takeOneShots(); }
    void dropFrom(float height) {
        rig_.root->setPosition(Vec3{rig_.root->position().x, height});
        for (RigidBody* rb : rig_.root->getAllInChildren<RigidBody>()) rb->setVelocity({0, 0});
        frames(90);
    }
    CarRig rig_;
    ImpactSound* lead = nullptr;
};

TEST_F(ImpactSoundTest, SettlingAndRollingAreSilentAHardLandingIsHeardLouderFromHigher) {
    EXPECT_EQ(lead->played(), 0u) << "coming to rest";
    for (RigidBody* rb : rig_.root->getAllInChildren<RigidBody>()) rb->setVelocity({12, 0});
    frames(120);
    EXPECT_TRUE(heard().empty()) << "rolling on flat ground";

    dropFrom(0.4f);
    EXPECT_TRUE(heard().empty()) << "a small hop";

    dropFrom(3);
    std::vector<AudioSource::OneShot> low = heard();
    dropFrom(14);
    std::vector<AudioSource::OneShot> high = heard();
    ASSERT_FALSE(low.empty());
    ASSERT_FALSE(high.empty());
    EXPECT_LE(low.size(), 3u) << "one landing is one sound, a bounce or two at most";
    EXPECT_GT(high[0].volumeScale, low[0].volumeScale);
    EXPECT_LE(high[0].volumeScale, 1.0f);
    for (auto& s : {low[0], high[0]}) {
        EXPECT_TRUE(s.clip.name == "a" || s.clip.name == "b" || s.clip.name == "c") << s.clip.name;
        EXPECT_NEAR(s.pitchScale, 1, ImpactSound::kSpread + 0.05f + 1e-4f);
    }
}

TEST_F(ImpactSoundTest, HitsCloserThanTheGapMakeOneSoundAndTheRiderIsNeverHeard) {
    // Both wheels and the body come down in the same moment: one sound.
    lead->gap = 5;
    dropFrom(6);
    EXPECT_EQ(heard().size(), 1u);
    dropFrom(6);
    EXPECT_TRUE(heard().empty()) << "still within the gap";

    // A rider's limb on the vehicle's own body, thrown hard at it, is part of the vehicle.
    lead->gap = 0;
    SceneObject* limb = child(scene(), *rig_.root, "Limb");
    limb->setLocalPosition(Vec3{0, 4});
    limb->add<RigidBody>()->setMass(40);
    limb->add<BoxCollider>()->setSize({0.4f, 0.4f});
    limb->get<RigidBody>()->setVelocity({0, -30});
    frames(60);
    EXPECT_TRUE(heard().empty());
}

TEST_F(ImpactSoundTest, APartThatBrokeAwayIsNoLongerTheVehicle) {
    SceneObject* part = child(scene(), *rig_.root, "Bumper");
    part->setLocalPosition(Vec3{0, 3});
    part->add<RigidBody>()->setMass(1);
    part->add<BoxCollider>()->setSize({0.5f, 0.3f});
    Chassis* chassis = part->add<Chassis>();
    part->add<ImpactSound>()->_lead = lead;
    chassis->_detach = true;
    frames(2);
    part->setPosition(Vec3{8, 12});
    frames(120);
    EXPECT_TRUE(heard().empty()) << "the loose part came down on its own";
}

}  // namespace
}  // namespace wl::test
