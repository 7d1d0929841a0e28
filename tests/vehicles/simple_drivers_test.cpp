#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content_loader.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "run/camera_follow.h"
#include "vehicle_fixture.h"
#include "vehicles/car_controller_ai.h"
#include "vehicles/nitro.h"
#include "vehicles/player_controller.h"
#include "vehicles/vehicle_types.h"

namespace wl::test {
namespace {

// The self-driving vehicle of the background shows: a vehicle built like the player's, with the
// self-driving controller in place of the player's one.
struct AiRig {
    CarRig car;
    carControllerAi* ai = nullptr;
};

AiRig aiCar(Scene& s, float gravityScale = 0) {
    SceneObject* root = s.createDetached("Tractor");
    CarSetup setup;
    setup.gravityScale = gravityScale;
    setup.controller = false;
    AiRig r;
    r.car = buildCar(s, *root, setup);
    r.ai = r.car.body->add<carControllerAi>();
    r.ai->frontwheel = r.car.frontJoint;
    r.ai->backwheel = r.car.backJoint;
    r.ai->speedF = 100;
    r.ai->stepSpeed = 10;
    r.ai->torqueF = 250;
    s.attach(root);
    return r;
}

TEST(CarControllerAiTest, RampsBothMotorsUpInThePositiveDirectionWithNoInput) {
    TestScene ts;
    AiRig r = aiCar(*ts.scene);
    // Front then back each frame, one shared ramp: +10, +20 / +30, +40 ...
    const float front[] = {10, 40, 90, 160, 250, 250};
    const float back[] = {20, 60, 120, 200, 300, 300};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        ts.frame();
        EXPECT_FLOAT_EQ(r.car.frontJoint->motor().motorSpeed, front[i]);
        EXPECT_FLOAT_EQ(r.car.backJoint->motor().motorSpeed, back[i]);
        EXPECT_FLOAT_EQ(r.car.frontJoint->motor().maxMotorTorque, 250);
        EXPECT_TRUE(r.car.frontJoint->useMotor());
    }
    EXPECT_FLOAT_EQ(r.ai->curSpeed, 100);
    // Input means nothing to it.
    ts.frame(FrameInput{.held = {kBrake}});
    EXPECT_FLOAT_EQ(r.car.backJoint->motor().motorSpeed, 300);
}

TEST(CarControllerAiTest, APadPushesItBySpeedAloneAndTheFinishStopsTheCamera) {
    for (float mass : {2.0f, 8.0f}) {
        SCOPED_TRACE("body mass " + std::to_string(mass));
        TestScene ts;
        auto* follow = ts.scene->createObject("Main Camera")->add<CameraFollow>();
        SceneObject* pad = ts.scene->createObject("Pad");
        pad->setTag(std::string(names::kTagNitro));
        auto* box = pad->add<BoxCollider>();
        box->setSize({40, 10});
        box->setTrigger(true);
        pad->add<Nitro>()->speed = 12;
        AiRig r = aiCar(*ts.scene);
        r.ai->frontwheel = nullptr;  // no motors: only the pad moves it
        r.car.bodyRb->setMass(mass);
        ts.run(1.0f);
        // Force 12 on the body alone, shared with the wheels it carries.
        const float total = mass + 2;
        float vx = 0;
        for (RigidBody* b : r.car.root->getAllInChildren<RigidBody>()) vx += b->velocity().x * b->mass();
        EXPECT_NEAR(vx / total, 12.0f / total, 0.05f * 12.0f / total);
        EXPECT_TRUE(follow->enabled());

        SceneObject* line = ts.scene->createObject("Finish");
        line->setTag(std::string(names::kTagFinish));
        line->setLocalPosition(r.car.body->position());
        auto* lineBox = line->add<BoxCollider>();
        lineBox->setSize({1, 10});
        lineBox->setTrigger(true);
        ts.frames(3);
        EXPECT_FALSE(follow->enabled());
    }
}

// The minimal wheel driver as a template lays it out: a buggy whose two axles carry the wheel joints.
// Its speed is one shared number that decays by 10 a frame, gains 15 for gas or a positive axis while
// below the top and loses 15 for brake or a negative axis while not negative.
const char* kBuggy = R"({ "name": "Buggy", "components": [
    { "type": "RigidBody", "gravityScale": 0 }, { "type": "BoxCollider", "size": [3, 0.5] },
    { "type": "PlayerController", "_wheels": WHEELS, "maxSpeed": 30 } ],
  "children": [
    { "name": "Axle0", "position": [-1, -0.5], "components": [ { "type": "RigidBody", "gravityScale": 0 },
        { "type": "WheelJoint", "connectedBody": "#Wheel0:RigidBody", "motor": { "motorSpeed": 123, "maxMotorTorque": 77 } } ] },
    { "name": "Axle1", "position": [1, -0.5], "components": [ { "type": "RigidBody", "gravityScale": 0 },
        { "type": "WheelJoint", "connectedBody": "#Wheel1:RigidBody", "motor": { "motorSpeed": 123, "maxMotorTorque": 77 } } ] },
    { "name": "Wheel0", "position": [-1, -0.8], "components": [ { "type": "RigidBody", "gravityScale": 0 } ] },
    { "name": "Wheel1", "position": [1, -0.8], "components": [ { "type": "RigidBody", "gravityScale": 0 } ] } ] })";

struct Buggy {
    SceneObject* root = nullptr;
    std::vector<WheelJoint*> joints;
    PlayerController* driver = nullptr;
};

class PlayerControllerTest : public ::testing::Test {
  protected:
    PlayerControllerTest() {
        registerPhysicsTypes(ts.services.types);
        registerVehicleTypes(ts.services.types);
        loader = std::make_unique<ContentLoader>(ts.services, "");
    }
    ~PlayerControllerTest() override { ts.manager.reset(); }
    Buggy spawn(const char* wheels) {
        std::string text = kBuggy;
        text.replace(text.find("WHEELS"), 6, wheels);
        std::string error;
        auto data = loader->parseTemplate(text, "buggy.json", error);
        EXPECT_EQ(error, "");
        Buggy b;
        if (!data) return b;
        b.root = ts.scene->spawn(TemplateRef{"buggy", data}, Vec3{0, 0, 0});
        b.driver = b.root->get<PlayerController>();
        for (const char* axle : {"Axle0", "Axle1"})
            b.joints.push_back(b.root->findChild(axle)->get<WheelJoint>());
        return b;
    }
    TestScene ts;
    std::unique_ptr<ContentLoader> loader;
};

TEST_F(PlayerControllerTest, OneSharedSpeedDrivesEveryWheelAndKeepsTheirTorque) {
    struct Step {
        std::vector<std::string_view> down;
        float axis;
        float speed;
    };
    // maxSpeed 30.
    const std::vector<Step> steps = {
        {{}, 0, 0},                 // starts at 0
        {{kJump}, 0, 15},           // +15
        {{kJump}, 0, 20},           // -10 +15
        {{kJump}, 0, 25},           //
        {{kJump}, 0, 30},           //
        {{kJump}, 0, 35},           // 30 - 10 = 20 is below the top: +15
        {{kJump}, 0, 40},           // 25 < 30
        {{kJump}, 0, 30},           // 30 is not below the top
        {{}, 0, 20},                // decays
        {{}, 1, 25},                // the axis acts as gas
        {{kBrake}, 0, 0},           // 15 - 15
        {{kBrake}, 0, -15},         // 0 is not negative: -15
        {{kBrake}, 0, -15},         // negative: no decay, no more braking
        {{}, -1, -15},              // nor by the axis
        {{kJump, kBrake}, 0, -15},  // -15 + 15 = 0, then 0 - 15 again
    };
    Buggy w = spawn(R"(["#Axle0", "#Axle1"])");
    ASSERT_NE(w.driver, nullptr);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        ts.frame(FrameInput{.held = steps[i].down, .horizontal = steps[i].axis});
        EXPECT_FLOAT_EQ(w.driver->currentSpeed, steps[i].speed);
        for (WheelJoint* j : w.joints) {
            EXPECT_FLOAT_EQ(j->motor().motorSpeed, steps[i].speed);
            EXPECT_FLOAT_EQ(j->motor().maxMotorTorque, 77);
        }
    }
}

TEST_F(PlayerControllerTest, WithoutWheelsItDrivesNothingAndEscapeReloadsTheScene) {
    Buggy w = spawn("[]");
    ASSERT_NE(w.driver, nullptr);
    ts.frame();
    for (WheelJoint* j : w.joints) EXPECT_FLOAT_EQ(j->motor().motorSpeed, 123);
    ts.frame(FrameInput{.escape = true});
    EXPECT_TRUE(ts.manager->loadPending());
    ts.frame();
    EXPECT_EQ(ts.scene->buildIndex(), 2);
    EXPECT_EQ(ts.scene->findByName("Buggy"), nullptr);  // a fresh copy of the scene
}

}  // namespace
}  // namespace wl::test
