/*
 * Drives the vehicle controller frame by frame and checks what it does to the motors, joints,
 * body, sound, score and run state. The tests build a vehicle, feed it held keys or set speeds and
 * ground flags by hand, run frames and read the results back from the components and the game
 * manager. Table-driven tests build a fresh scene for each row, because speeds, latches and the
 * manager's run flags persist between frames. Gravity is off where falling would disturb the
 * numbers and on where dropping, settling or driving is the subject.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "run/camera_follow.h"
#include "run/player_pose.h"
#include "run/pref_keys.h"
#include "run/transport_manager.h"
#include "vehicle_fixture.h"
#include "vehicles/nitro.h"

namespace wl::test {
namespace {

// ---- Motors ----------------------------------------------------------------------------------------

// What the controller and both joints hold after one frame. Speeds and torques as written to the
// joints; the controller's own copies must equal what the joints got.
struct MotorState {
    // Gas adds stepSpeed to curSpeed once for each driven wheel, front first, and subtracts the
    // new value from that wheel's motor speed. Frame one: 10 gives the front -10, 20 gives the
    // back -20. Frame two: 30 takes the front to -40, 40 takes the back to -60. Release puts
    // curSpeed back to 0 but leaves the motor speeds alone; brake and Boom without nitro leave
    // curSpeed as it was.
    float curSpeed;
    // Negative speeds drive the vehicle forward, towards positive x. A wheel without traction
    // keeps speed and torque at 0.
    float frontSpeed, frontTorque, backSpeed, backTorque;
    bool frontOn, backOn;
    bool play;
};

struct MotorStep {
    std::vector<std::string_view> down;
    MotorState after;
};

// One vehicle goes through all the steps, so each expected state builds on the one before it and a
// step can't be moved or removed alone.
struct MotorCase {
    const char* name;
    bool isNitro = false;
    bool tractionFront = true, tractionBack = true;
    std::vector<MotorStep> steps;
};

// speedF 100, stepSpeed 10, speedB 300, torqueF 200, torqueB 150 (the fixture's values).
const MotorCase kMotorCases[] = {
    {"gas ramps one shared curSpeed over both wheels",
     false,
     true,
     true,
     {{{kJump}, {20, -10, 200, -20, 200, true, true, true}},
      {{kJump}, {40, -40, 200, -60, 200, true, true, true}},
      {{kJump}, {60, -90, 200, -120, 200, true, true, true}}}},
    {"the ramp stops at speedF and the motor speed holds",
     false,
     true,
     true,
     {{{kJump}, {20, -10, 200, -20, 200, true, true, true}},
      {{kJump}, {40, -40, 200, -60, 200, true, true, true}},
      {{kJump}, {60, -90, 200, -120, 200, true, true, true}},
      {{kJump}, {80, -160, 200, -200, 200, true, true, true}},
      {{kJump}, {100, -250, 200, -300, 200, true, true, true}},
      {{kJump}, {100, -250, 200, -300, 200, true, true, true}},
      {{kJump}, {100, -250, 200, -300, 200, true, true, true}}}},
    {"gas and brake together: gas wins",
     false,
     true,
     true,
     {{{kJump, kBrake}, {20, -10, 200, -20, 200, true, true, true}},
      {{kBrake, kJump}, {40, -40, 200, -60, 200, true, true, true}}}},
    {"brake sets -speedB with the brake torque and starts the run",
     false,
     true,
     true,
     {{{kBrake}, {0, -300, 150, -300, 150, true, true, true}},
      {{kBrake}, {0, -300, 150, -300, 150, true, true, true}}}},
    {"release switches the motors off but keeps them; pressing again continues from them",
     false,
     true,
     true,
     {{{kJump}, {20, -10, 200, -20, 200, true, true, true}},
      {{kJump}, {40, -40, 200, -60, 200, true, true, true}},
      {{}, {0, -40, 200, -60, 200, false, false, true}},
      {{kJump}, {20, -50, 200, -80, 200, true, true, true}}}},
    {"Boom without nitro leaves the motors as they were",
     false,
     true,
     true,
     {{{kJump}, {20, -10, 200, -20, 200, true, true, true}},
      {{kJump}, {40, -40, 200, -60, 200, true, true, true}},
      {{kBoom}, {40, -40, 200, -60, 200, true, true, true}},
      {{kBoom}, {40, -40, 200, -60, 200, true, true, true}}}},
    {"Boom with nitro ramps by 100 per wheel up to speedF + 2000",
     true,
     true,
     true,
     {{{kJump}, {20, -10, 200, -20, 200, true, true, true}},
      {{kBoom}, {220, -130, 200, -240, 200, true, true, true}},
      {{kBoom}, {420, -450, 200, -660, 200, true, true, true}}}},
    {"nitro before the run is zeroed again in the same frame",
     true,
     true,
     true,
     {{{kBoom}, {0, 0, 0, 0, 0, false, false, false}}, {{kBoom}, {0, 0, 0, 0, 0, false, false, false}}}},
    {"before the run the motors are zeroed and off",
     false,
     true,
     true,
     {{{}, {0, 0, 0, 0, 0, false, false, false}}}},
    {"front traction off: only the back wheel drives and curSpeed grows once per frame",
     false,
     false,
     true,
     {{{kJump}, {10, 0, 0, -10, 200, false, true, true}},
      {{kJump}, {20, 0, 0, -30, 200, false, true, true}},
      {{kBrake}, {20, 0, 0, -300, 150, false, true, true}}}},
    {"back traction off: brake leaves the back wheel alone",
     false,
     true,
     false,
     {{{kJump}, {10, -10, 200, 0, 0, true, false, true}},
      {{kBrake}, {10, -300, 150, 0, 0, true, false, true}}}},
};

class MotorRulesTest : public VehicleTest {};

TEST_F(MotorRulesTest, GasBrakeAndNitro) {
    for (const MotorCase& mc : kMotorCases) {
        SCOPED_TRACE(mc.name);
        // Fresh scene and manager for each row: once started, a run stays started, and a later row
        // that expects the zeroed state before the run would fail.
        TestScene local;
        local.services.spawner = &templates;
        GameManagerRig localRig(*local.scene);
        CarSetup setup;
        setup.gravityScale = 0;  // floating: only the motor bookkeeping matters here
        setup.configure = [&](carController& c) {
            c.isNitro = mc.isNitro;
            c.TractionFront = mc.tractionFront;
            c.TractionBack = mc.tractionBack;
        };
        // Built and configured while detached, so the first frame already sees the row's settings.
        SceneObject* root = local.scene->createDetached("Car");
        CarRig r = buildCar(*local.scene, *root, setup);
        local.scene->attach(root);
        for (size_t i = 0; i < mc.steps.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            const MotorStep& step = mc.steps[i];
            local.frame(FrameInput{.held = step.down});
            const MotorState& e = step.after;
            EXPECT_FLOAT_EQ(r.car->curSpeed, e.curSpeed);
            EXPECT_FLOAT_EQ(r.car->motorFront.motorSpeed, e.frontSpeed);
            EXPECT_FLOAT_EQ(r.car->motorFront.maxMotorTorque, e.frontTorque);
            EXPECT_FLOAT_EQ(r.car->motorBack.motorSpeed, e.backSpeed);
            EXPECT_FLOAT_EQ(r.car->motorBack.maxMotorTorque, e.backTorque);
            EXPECT_EQ(r.frontJoint->useMotor(), e.frontOn);
            EXPECT_EQ(r.backJoint->useMotor(), e.backOn);
            // Written to the joints, never read back from them.
            if (e.frontOn) {
                EXPECT_EQ(r.frontJoint->motor(), r.car->motorFront);
            }
            if (e.backOn) {
                EXPECT_EQ(r.backJoint->motor(), r.car->motorBack);
            }
            EXPECT_EQ(localRig.gm->play, e.play);
            // Pinned sideways exactly while the run has not started.
            EXPECT_EQ(r.bodyRb->freezePositionX(), !e.play);
        }
    }
}

// ---- Pinned start ----------------------------------------------------------------------------------

TEST_F(MotorRulesTest, PinnedSidewaysUntilTheRunStartsButFreeToFallAndTurn) {
    addGround(scene(), 0);
    CarSetup setup;
    setup.at = {0, 4};  // dropped from above the ground
    setup.rotation = 20;
    // With nitro on, Boom does ramp the motors, but until the run starts they are zeroed in the
    // same frame, so the key has no lasting effect.
    setup.configure = [](carController& c) { c.isNitro = true; };
    CarRig r = spawnCar(setup);
    const float x0 = r.body->position().x, y0 = r.body->position().y;
    // Shoved sideways and boosted with nitro before the run: it does not move sideways.
    for (int i = 0; i < 90; ++i) {
        // The same force is applied again after the start below, where it must move the body. That
        // shows it is the pin that holds it here, not a push that is too weak.
        r.bodyRb->addForce({400, 0});
        frame({kBoom});
    }
    EXPECT_NEAR(r.body->position().x, x0, 1e-3f);
    EXPECT_LT(r.body->position().y, y0 - 1);                 // it fell
    EXPECT_GT(std::fabs(r.body->rotation() - 20.0f), 1.0f);  // and settled on its wheels
    EXPECT_FALSE(gm().play);
    EXPECT_FLOAT_EQ(r.car->motorBack.motorSpeed, 0);

    // The first gas frees it.
    frame({kJump});
    // The pin follows this flag. Gas and brake set it; Boom does not.
    EXPECT_TRUE(gm().play);
    EXPECT_FALSE(r.bodyRb->freezePositionX());
    for (int i = 0; i < 30; ++i) {
        r.bodyRb->addForce({400, 0});
        frame();
    }
    EXPECT_GT(r.body->position().x, x0 + 0.5f);
    // The run stays started without input: never pinned again.
    EXPECT_FALSE(r.bodyRb->freezePositionX());
}

// ---- Driving ---------------------------------------------------------------------------------------

TEST_F(MotorRulesTest, WheelMotorsDriveATwoWheelerForwardOnFlatGround) {
    addGround(scene(), 0);
    CarSetup setup;
    setup.at = {0, 1.0f};
    // curSpeed gains 20 a frame and stops at 300 after 15 frames. By then the front motor is at
    // -2250 and the back at -2400, and they hold there.
    setup.configure = [](carController& c) { c.speedF = 300; };  // about 2300 degrees a second
    CarRig r = spawnCar(setup);
    frames(30);  // settle on the wheels
    const float x0 = r.body->position().x;
    frames(180, {kJump});
    EXPECT_GT(r.body->position().x, x0 + 10);
    EXPECT_GT(r.bodyRb->velocity().x, 5);
    // Folds 0..360 into -180..180, so a slight lean forward such as 350 counts as -10 and not as a
    // large tilt.
    const float tilt = r.body->eulerZ() > 180 ? r.body->eulerZ() - 360 : r.body->eulerZ();
    EXPECT_LT(std::fabs(tilt), 45);
    // A negative brake speed backs it up.
    r.car->speedB = -600;
    // The motors get -speedB, here +600, which turns the wheels the other way. Six seconds leave
    // time to lose the forward speed first and then reverse.
    frames(360, {kBrake});
    EXPECT_LT(r.bodyRb->velocity().x, 0);
}

TEST_F(MotorRulesTest, AnArmedVehicleShowsTheFireButtonOnceTheRunStarts) {
    for (bool armed : {true, false}) {
        SCOPED_TRACE(armed ? "armed" : "unarmed");
        TestScene local;
        GameManagerRig localRig(*local.scene);
        CarSetup setup;
        setup.gravityScale = 0;
        setup.configure = [&](carController& c) { c.isFire = armed; };
        SceneObject* root = local.scene->createDetached("Car");
        buildCar(*local.scene, *root, setup);
        local.scene->attach(root);
        // No key yet, so the run has not started and the button stays hidden even for the armed
        // vehicle. The brake below then starts the run.
        local.frames(3);
        EXPECT_FALSE(localRig.btnFire->activeSelf());
        local.frame(FrameInput{.held = {kBrake}});
        EXPECT_EQ(localRig.btnFire->activeSelf(), armed);
    }
}

// ---- Air time ----------------------------------------------------------------------------------------

struct AirCase {
    const char* name;
    bool stoodOnWheels;  // both sensors down (body off the ground) before take-off
    bool oneSensorOnly;  // only the front sensor was down
    int airFrames;
    float dt;
    // The expected score is airFrames * dt less the first half second: 16 * 0.125 = 2 s gives 1.5,
    // and 4 * 0.125 = 0.5 s gives 0. Steps of 0.125 add up exactly in binary. Steps of 1/60 do
    // not, and the half-second mark can be passed by part of a frame, hence the 0.02.
    float flyTime, tolerance;
};

const AirCase kAirCases[] = {
    {"half a second in the air adds nothing", true, false, 4, 0.125f, 0, 0},
    {"a 2 s jump adds 1.5 s", true, false, 16, 0.125f, 1.5f, 1e-6f},
    {"a 2 s jump at 60 frames a second adds about 1.5 s", true, false, 120, 1.0f / 60.0f, 1.5f, 0.02f},
    {"before the vehicle first stood on its wheels nothing counts", false, false, 16, 0.125f, 0, 0},
    {"one wheel down is not standing on the wheels", false, true, 16, 0.125f, 0, 0},
};

// A weightless vehicle "in the air" keeps moving, as one in flight does (one that stays put is
// lying on something).
void drift(CarRig& r) {
    // Without this speed the 2 s rows would outlast the second after which a vehicle that has not
    // moved stops counting as flying. All three bodies get it, so the joints have nothing to
    // correct.
    for (SceneObject* o : {r.body, r.front, r.back}) o->get<RigidBody>()->setVelocity(Vec2{3, 0});
}

TEST_F(MotorRulesTest, AirTimeCountsOnlyPastHalfASecondAfterStandingOnTheWheels) {
    for (const AirCase& ac : kAirCases) {
        SCOPED_TRACE(ac.name);
        TestScene local;
        GameManagerRig localRig(*local.scene);
        CarSetup setup;
        setup.gravityScale = 0;
        SceneObject* root = local.scene->createDetached("Car");
        CarRig r = buildCar(*local.scene, *root, setup);
        local.scene->attach(root);
        drift(r);
        localRig.gm->play = true;
        if (ac.stoodOnWheels || ac.oneSensorOnly) {
            r.frontSensor->_onGround = true;
            r.backSensor->_onGround = ac.stoodOnWheels;
            local.frame(ac.dt);
            EXPECT_FALSE(r.car->isFly);
        }
        // touchGround latches only when both sensors are down together, while one is enough to
        // keep isFly false. Only a latched vehicle earns air time, though isFly below turns true
        // either way.
        EXPECT_EQ(r.car->touchGround, ac.stoodOnWheels);
        r.frontSensor->_onGround = r.backSensor->_onGround = false;
        for (int i = 0; i < ac.airFrames; ++i) local.frame(ac.dt);
        EXPECT_TRUE(r.car->isFly);
        EXPECT_NEAR(localRig.gm->flyTime, ac.flyTime, ac.tolerance);
        // Landing on one wheel ends the stretch.
        r.backSensor->_onGround = true;
        local.frame(ac.dt);
        EXPECT_FALSE(r.car->isFly);
        // The timer must drop to 0 on landing; otherwise the half second flown next would be added
        // to the old stretch and score at once.
        EXPECT_FLOAT_EQ(r.car->tmpTimer, 0);
        const float landed = localRig.gm->flyTime;
        // A new stretch starts from zero: another half second adds nothing.
        r.backSensor->_onGround = false;
        local.run(0.5f, 0.125f);
        EXPECT_FLOAT_EQ(localRig.gm->flyTime, landed);
    }
}

TEST_F(MotorRulesTest, AirTimeNeedsARunningUnfinishedRun) {
    CarSetup setup;
    setup.gravityScale = 0;
    CarRig r = spawnCar(setup);
    drift(r);
    r.frontSensor->_onGround = r.backSensor->_onGround = true;
    // Standing before the start already sets the latch: the flight after play is set scores
    // without the wheels touching down again.
    frame({}, 0.125f);
    r.frontSensor->_onGround = r.backSensor->_onGround = false;
    // Two seconds that must not count, not even towards the half-second threshold: the 8 frames
    // after the start are 1 s and score exactly 0.5.
    frames(16, {}, 0.125f);  // not started
    EXPECT_FLOAT_EQ(gm().flyTime, 0);
    EXPECT_FALSE(r.car->isFly);
    gm().play = true;
    frames(8, {}, 0.125f);
    EXPECT_FLOAT_EQ(gm().flyTime, 0.5f);
    // Only the flag is set; Finish() is not called here, yet the engine must still end up muted.
    gm().finish = true;  // finished: the count stops
    frames(8, {}, 0.125f);
    EXPECT_FLOAT_EQ(gm().flyTime, 0.5f);
    ASSERT_NE(r.audio, nullptr);
    EXPECT_TRUE(r.audio->mute);
}

// The ground contacts themselves: a real drop onto real ground, and a vehicle lying on its roof.
TEST_F(MotorRulesTest, RealDropAfterStandingOnTheWheelsScoresItsAirTime) {
    addGround(scene(), 0);
    CarSetup setup;
    setup.at = {0, 1.0f};
    CarRig r = spawnCar(setup);
    frames(60);
    ASSERT_TRUE(r.frontSensor->_onGround);
    ASSERT_TRUE(r.backSensor->_onGround);
    // The controller's own _onGround is about the body, not the wheels, and stays false while the
    // vehicle stands properly.
    EXPECT_FALSE(r.car->_onGround);
    EXPECT_TRUE(r.car->touchGround);
    gm().play = true;
    frames(10);
    EXPECT_FALSE(r.car->isFly);
    // Lifted so the wheels fall for 2 s: h = g t^2 / 2.
    const float lift = 0.5f * 9.81f * 2.0f * 2.0f;
    Vec3 p = r.root->position();
    r.root->setPosition(Vec3{p.x, p.y + lift, p.z});
    // One second in, the vehicle is still falling; the 120 frames after that reach 3 s, a second
    // past the landing.
    frames(60);
    EXPECT_TRUE(r.car->isFly);
    frames(120);
    EXPECT_FALSE(r.car->isFly);
    EXPECT_NEAR(gm().flyTime, 1.5f, 0.1f);
}

TEST_F(MotorRulesTest, DroppedBeforeEverStandingOnTheWheelsScoresNothing) {
    addGround(scene(), 0);
    CarSetup setup;
    // From this height the fall takes about 2 s, and 150 frames are 2.5 s. The wheels first touch
    // down at its end, so the latch is unset for the whole fall.
    setup.at = {0, 21};
    CarRig r = spawnCar(setup);
    gm().play = true;
    frames(150);
    EXPECT_FALSE(r.car->isFly);  // landed
    EXPECT_FLOAT_EQ(gm().flyTime, 0);
}

TEST_F(MotorRulesTest, OnItsRoofWithTheBodyOnTheGroundItIsNotFlying) {
    addGround(scene(), 0);
    CarSetup setup;
    setup.at = {0, 1.2f};
    setup.rotation = 180;  // wheels up
    CarRig r = spawnCar(setup);
    gm().play = true;
    frames(120);
    // Contact by the body keeps isFly false just as a wheel contact does, but it does not set
    // touchGround.
    EXPECT_TRUE(r.car->_onGround);
    EXPECT_FALSE(r.frontSensor->_onGround);
    EXPECT_FALSE(r.backSensor->_onGround);
    EXPECT_FALSE(r.car->isFly);
    EXPECT_FALSE(r.car->touchGround);
    EXPECT_FLOAT_EQ(gm().flyTime, 0);
}

// Resting on a crate (nothing there is ground): after a second without moving it is not flying any
// more, its air time stops and "Turn" works again.
TEST_F(MotorRulesTest, LyingStillOnACrateIsNotFlyingOnceItHasNotMovedForASecond) {
    addGround(scene(), 0);
    CarSetup setup;
    setup.at = {0, 1.0f};
    CarRig r = spawnCar(setup);
    frames(60);
    ASSERT_TRUE(r.car->touchGround);
    gm().play = true;
    SceneObject* crate = scene().createObject("Crate");
    // The crate is 2 high and centred at 1, so its top is at 2. Raising the vehicle by 2.2 below
    // puts its wheels about 0.2 above that.
    crate->setPosition(Vec3{20, 1, 0});
    crate->add<RigidBody>()->setMass(40);
    crate->add<BoxCollider>()->setSize(Vec2{6, 2});
    const Vec3 p = r.root->position();
    r.root->setPosition(Vec3{p.x + 20, p.y + 2.2f, p.z});
    // After half a second the vehicle has only the crate under it, which is not ground, so it
    // still counts as flying.
    frames(30);
    EXPECT_TRUE(r.car->isFly);
    frames(90);
    EXPECT_FALSE(r.car->isFly);
    const float f = gm().flyTime;
    // Roughly 0.2 s of fall plus 1 s lying still, less the uncounted half second, is about 0.7 s.
    EXPECT_LT(f, 1.0f);
    frames(300);
    EXPECT_FALSE(r.car->isFly);
    EXPECT_FLOAT_EQ(gm().flyTime, f);
}

// ---- Engine pitch --------------------------------------------------------------------------------

TEST_F(MotorRulesTest, EnginePitchFollowsSpeedAndTimeScale) {
    struct Case {
        float slowMo;  // 1: normal speed; else the burst runs at 2 - slowMo
        float speed;
        float pitch;
    };
    // At normal speed the pitch is 1 + (speed / 100) squared: 50 gives 1.25, 90 gives 1.81. A
    // burst multiplies it by the time scale: slowMo 1.5 at speed 100 gives 2 * 0.5 = 1. The pitch
    // does not go below 0.1: slowMo 1.95 at speed 30 would give 1.09 * 0.05, about 0.05.
    const Case cases[] = {
        {1, 0, 1},       {1, 50, 1.25f}, {1, 90, 1.81f},   {1, 100, 2},
        {1.7f, 0, 0.3f}, {1.5f, 100, 1}, {1.95f, 0, 0.1f}, {1.95f, 30, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slowMo " + std::to_string(c.slowMo) + ", speed " + std::to_string(c.speed));
        TestScene local;
        GameManagerRig localRig(*local.scene);
        CarSetup setup;
        setup.gravityScale = 0;
        SceneObject* root = local.scene->createDetached("Car");
        CarRig r = buildCar(*local.scene, *root, setup);
        local.scene->attach(root);
        // The burst strength comes from the saved slider; the burst itself is switched on by hand.
        local.services.prefs->set(keys::sliderSlowMo, c.slowMo);
        localRig.gm->slowMo = c.slowMo != 1;
        local.frame();
        // Straight up, so the pinned start does not stop it.
        for (RigidBody* b : root->getAllInChildren<RigidBody>()) b->setVelocity({0, c.speed});
        local.frames(3);
        // Checks the test's own premise: the speed set above must still be there when the pitch is
        // read.
        EXPECT_NEAR(r.bodyRb->velocity().length(), c.speed, 1e-3f);
        EXPECT_NEAR(r.car->_pitch, c.pitch, 1e-4f);
        EXPECT_NEAR(local.services.time.timeScale, c.slowMo == 1 ? 1 : std::max(0.05f, 2 - c.slowMo), 1e-5f);
        EXPECT_FLOAT_EQ(r.audio->pitch, r.car->_pitch);
        EXPECT_FLOAT_EQ(r.audio->volume, carController::kAudioVolume);
    }
}

// ---- Nitro: the kick and the pads ---------------------------------------------------------------

// A bare body with the controller (no wheels): the forces on it are easy to read.
struct Bare {
    SceneObject* body;
    RigidBody* rb;
    carController* car;
};

// Returns a vehicle already attached to the scene, with gravity off. It has no joints and no
// ground sensors, so the keys do nothing and touchGround can't latch; only forces from outside
// move it.
Bare bareBody(Scene& s, float mass) {
    SceneObject* root = s.createDetached("Car");
    SceneObject* body = child(s, *root, "Body");
    auto* rb = body->add<RigidBody>();
    rb->setMass(mass);
    rb->setGravityScale(0);
    body->add<BoxCollider>()->setSize({2, 1});
    auto* car = body->add<carController>();
    s.attach(root);
    return {body, rb, car};
}

// The whole vehicle's momentum: the kick pushes the body, the joints share it out.
Vec2 momentum(SceneObject* root) {
    Vec2 p;
    // Joint and motor forces inside the vehicle come in opposite pairs and cancel in this sum, so
    // the motors that Boom also ramps do not show up in it.
    for (RigidBody* b : root->getAllInChildren<RigidBody>()) p += b->velocity() * b->mass();
    return p;
}

TEST_F(MotorRulesTest, BoomKicksANitroVehicleOnceAlongItsFacing) {
    struct Case {
        bool isNitro;
        float rotation;
    };
    // At 30 degrees the kick splits into 0.87 of the impulse along x and 0.5 along y. At 135
    // degrees x is negative, so a kick that ignored the facing would fail.
    const Case cases[] = {{true, 0}, {true, 30}, {true, 135}, {false, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE("nitro " + std::to_string(c.isNitro) + " at " + std::to_string(c.rotation));
        TestScene local;
        GameManagerRig localRig(*local.scene);
        localRig.gm->play = true;
        CarSetup setup;
        setup.gravityScale = 0;
        setup.rotation = c.rotation;
        setup.configure = [&](carController& car) { car.isNitro = c.isNitro; };
        SceneObject* root = local.scene->createDetached("Car");
        buildCar(*local.scene, *root, setup);
        local.scene->attach(root);
        for (int i = 0; i < 10; ++i) local.frame(FrameInput{.held = {kBoom}});  // pressed only in the first
        const float a = c.rotation * kDeg2Rad;
        // The kick is a force applied for a single 0.02 s step, so its impulse is kNitroKick *
        // 0.02. A kick repeated while the key is held would add up over the ten frames.
        const float impulse = c.isNitro ? carController::kNitroKick * 0.02f : 0;  // one physics step
        const Vec2 p = momentum(root);
        EXPECT_NEAR(p.x, impulse * std::cos(a), 0.05f);
        EXPECT_NEAR(p.y, impulse * std::sin(a), 0.05f);
    }
}

TEST_F(MotorRulesTest, WithoutBothWheelJointsTheControlsDoNothing) {
    CarSetup setup;
    setup.gravityScale = 0;
    setup.configure = [](carController& c) {
        c.isNitro = true;
        // One missing joint disables both wheels: the front joint is still there, yet its motor
        // stays off, and neither the gas ramp nor the nitro kick happens.
        c.backwheel = nullptr;
    };
    CarRig r = spawnCar(setup);
    gm().play = true;
    frame({kBoom});
    frames(5, {kJump});
    EXPECT_FALSE(r.frontJoint->useMotor());
    EXPECT_FLOAT_EQ(r.car->curSpeed, 0);
    EXPECT_NEAR(momentum(r.root).length(), 0, 1e-4f);
    EXPECT_TRUE(ts.services.log.contains("frontwheel and backwheel must both be set"));
}

TEST_F(MotorRulesTest, FewerThanTwoGroundSensorsIsReportedAndReadsAsAirborne) {
    // The bare body has no sensors at all. The controller logs that and keeps running, with
    // touchGround left false.
    Bare b = bareBody(scene(), 2);
    gm().play = true;
    frames(3);
    EXPECT_TRUE(ts.services.log.contains("needs two ground sensors"));
    EXPECT_FALSE(b.car->touchGround);
}

TEST_F(MotorRulesTest, ANitroPadPushesRightBySpeedTimesMassWhileInside) {
    for (float mass : {1.0f, 6.0f}) {
        SCOPED_TRACE("mass " + std::to_string(mass));
        TestScene local;
        GameManagerRig localRig(*local.scene);
        localRig.gm->play = true;
        SceneObject* pad = local.scene->createObject("Pad");
        pad->setTag(std::string(names::kTagNitro));
        // The pad spans x from -1 to 11. The body, 2 wide, starts inside it at 0 and is clear of
        // it once its centre passes 12.
        pad->setLocalPosition({5, 0});
        auto* box = pad->add<BoxCollider>();
        box->setSize({12, 4});
        box->setTrigger(true);
        pad->add<Nitro>()->speed = 10;
        Bare b = bareBody(*local.scene, mass);
        local.run(1.0f);
        // The same acceleration for every mass: 10 units per second each second.
        EXPECT_NEAR(b.rb->velocity().x, 10, 0.5f);
        EXPECT_NEAR(b.rb->velocity().y, 0, 1e-4f);
        // Outside the pad the push stops.
        local.run(1.0f);
        // 2 s have passed by now. The body left the pad after about 1.55 s at about 15.5 units per
        // second, so its speed must be constant from here.
        const float v = b.rb->velocity().x;
        EXPECT_GT(b.body->position().x, 12);
        local.run(0.5f);
        EXPECT_NEAR(b.rb->velocity().x, v, 1e-3f);
    }
}

// ---- Putting the vehicle back on its wheels --------------------------------------------------------

class TurnTest : public VehicleTest {
  protected:
    // Two templates build the same vehicle under different paths, so the recorded spawn path tells
    // which entry was chosen. The manager is attached last, with its list, index and the camera
    // ready, because it spawns the vehicle and points the camera at it; the tests use curCar
    // straight away.
    TurnTest() {
        addGround(scene(), 0);
        for (const char* path : {"car0", "car1"})
            cars.push_back(templates.add(path, [](Scene& s, SceneObject& root) {
                CarSetup setup;
                setup.at = {0, 1.0f};
                buildCar(s, root, setup);
                auto* pose = root.add<PlayerPose>();
                for (const char* name : {"Seated", "Roof", "Rope"})
                    pose->_pose.push_back(child(s, root, name));
            }));
        follow = scene().createObject("Main Camera")->add<CameraFollow>();
        SceneObject* m = scene().createDetached("Managers");
        tm = m->add<TransportManager>();
        tm->transport = cars;
        tm->curPlayer = 1;
        scene().attach(m);
    }
    // The result belongs to one copy of the vehicle: after Turn it must be looked up again on the
    // new root.
    static carController* controller(SceneObject* root) { return root->getInChildren<carController>(); }
    // Gives the index of the active pose object, or -1 when none is active.
    static int shownPose(SceneObject* root) {
        auto* pose = root->get<PlayerPose>();
        int shown = -1;
        for (size_t i = 0; i < pose->_pose.size(); ++i)
            if (pose->_pose[i]->activeSelf()) shown = shown < 0 ? int(i) : -2;
        return shown;
    }

    std::vector<TemplateRef> cars;
    TransportManager* tm = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_F(TurnTest, OnTheGroundAFreshUprightCopyAppearsFiveUnitsAboveKeepingThePose) {
    Ref<SceneObject> old = tm->curCar;
    ASSERT_TRUE(old);
    EXPECT_EQ(follow->target.get(), old->findChild("Body"));
    // Two steps lead to index 2, the pose that the new copy must show.
    old->get<PlayerPose>()->NextPose();
    old->get<PlayerPose>()->NextPose();
    frames(30);
    frames(20, {kJump});
    // Tipped over on its side.
    SceneObject* oldBody = old->findChild("Body");
    oldBody->setRotation(95);
    // Time to fall over and settle. Turn is ignored while isFly is true, so the check below guards
    // the rest of the test.
    frames(40);
    ASSERT_FALSE(controller(old.get())->isFly);
    // The saved choice counts, not the manager's field (both entries are the same vehicle).
    ts.services.prefs->set(keys::curPlayer, 0);
    const size_t spawnsBefore = templates.calls.size();
    // Taken before the key frame, since the old body is gone after it.
    const Vec2 at = oldBody->position().xy();
    frame({kTurn});
    ASSERT_EQ(templates.calls.size(), spawnsBefore + 1);
    EXPECT_EQ(templates.calls.back().path, "car0");
    SceneObject* fresh = tm->curCar.get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(old);  // removed at the end of that frame, controller and all
    EXPECT_NEAR(fresh->position().x, at.x, 0.05f);
    EXPECT_NEAR(fresh->position().y, at.y + carController::kTurnLift, 0.05f);
    EXPECT_FLOAT_EQ(fresh->rotation(), 0);
    EXPECT_EQ(shownPose(fresh), 2);
    EXPECT_EQ(ts.services.prefs->get(keys::curPose), 2);
    EXPECT_EQ(follow->target.get(), fresh->findChild("Body"));
    frame();
    // The new copy starts without the latch: its first drop earns no air time.
    EXPECT_FALSE(controller(fresh)->touchGround);
    // The drop from five units lasts about a second, longer than the uncounted half second, so a
    // latch carried over from the old copy would score here.
    frames(120);
    EXPECT_FLOAT_EQ(gm().flyTime, 0);
}

TEST_F(TurnTest, InTheAirTurnIsIgnored) {
    SceneObject* old = tm->curCar.get();
    frames(30);
    // Gas starts the run, without which isFly stays false.
    frames(5, {kJump});
    Vec3 p = old->position();
    // A fall from 30 units takes about 2.5 s, so the vehicle is still well in the air 10 frames
    // later.
    old->setPosition(Vec3{p.x, p.y + 30, p.z});
    frames(10);
    ASSERT_TRUE(controller(old)->isFly);
    const size_t spawnsBefore = templates.calls.size();
    frame({kTurn});
    EXPECT_EQ(templates.calls.size(), spawnsBefore);
    EXPECT_EQ(tm->curCar.get(), old);
}

// ---- The finish line ------------------------------------------------------------------------------

TEST_F(MotorRulesTest, TheFinishLineEndsTheRunOnceThenTheEngineFallsSilent) {
    ts.services.prefs->set(keys::totalScore, 1000);  // read by the controller before its first frame
    addGround(scene(), 0);
    auto* follow = scene().createObject("Main Camera")->add<CameraFollow>();
    CarSetup setup;
    setup.at = {0, 1.0f};
    CarRig r = spawnCar(setup);
    gm().scoreUdary = 115;
    frames(2);
    ASSERT_EQ(gm().curentScore, 115);
    ASSERT_FALSE(r.audio->mute);
    // Two finish lines at the same place: both are entered, one finish happens.
    for (const char* name : {"Finish1", "Finish2"}) {
        // Each line is put where the vehicle already stands, so both triggers are entered without
        // driving.
        SceneObject* line = scene().createObject(name);
        line->setTag(std::string(names::kTagFinish));
        line->setLocalPosition({0, 2});
        auto* box = line->add<BoxCollider>();
        box->setSize({1, 6});
        box->setTrigger(true);
    }
    frames(3);
    EXPECT_TRUE(gm().finish);
    // 1000 saved plus 115 from this run; a second finish would give 1230.
    EXPECT_EQ(rig->gc->totalScore, 1115);
    EXPECT_EQ(ts.services.prefs->get(keys::totalScore), 1115);
    EXPECT_FALSE(follow->enabled());
    EXPECT_TRUE(rig->scoreTable->activeSelf());
    const auto& lines = ts.services.log.lines();
    // A single log entry shows that the second line did not run the finish again.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("游戏结束")), 1);
    // Called again by hand: nothing more.
    r.car->Finish();
    EXPECT_EQ(rig->gc->totalScore, 1115);
    frame();
    EXPECT_TRUE(r.audio->mute);
}

}  // namespace
}  // namespace wl::test
