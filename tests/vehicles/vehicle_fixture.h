/*
 * Builds a drivable test vehicle out of plain scene objects and steps a test scene with chosen
 * buttons held. A setup struct carries the sizes, masses and switches; the builder turns it into
 * bodies, colliders, joints and sensors, and hands back a struct of raw pointers to the pieces.
 * The fixture owns the scene and the game manager rig, builds each vehicle under a detached root
 * and attaches it once it is complete. Time moves only when a test asks for frames, and ground is
 * there only if the test adds it.
 */
#pragma once
// Shared pieces of the vehicle tests: a two-wheeled vehicle built in code the way a template lays
// one out (root, main body with the controller and the wheel joints, two wheels with ground
// sensors), flat ground, and a fixture that feeds the on-screen buttons frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_joint.h"
#include "run/names.h"
#include "run/run_fixture.h"
#include "vehicles/car_controller.h"
#include "vehicles/chassis_connect.h"

namespace wl::test {

struct CarSetup {
    Vec2 at{0, 1.5f};  // the body's position, local to the root
    float rotation = 0;
    float bodyMass = 4;
    Vec2 bodySize{4, 0.8f};
    float wheelRadius = 0.5f;
    float wheelMass = 1;
    float gravityScale = 1;
    bool audio = true;
    bool controller = true;  // false: wheels and joints only, for another driver
    // Runs last in the build, after the default speeds and torques are set, so it can override any
    // of them; it is not called when `controller` is false.
    std::function<void(carController&)> configure;
};

// Plain pointers into the scene, which own nothing. `car` stays null without a controller, and
// `audio` stays null when the setup turns sound off.
struct CarRig {
    SceneObject *root = nullptr, *body = nullptr, *front = nullptr, *back = nullptr;
    RigidBody* bodyRb = nullptr;
    WheelJoint *frontJoint = nullptr, *backJoint = nullptr;
    carController* car = nullptr;
    ChassisConnect *frontSensor = nullptr, *backSensor = nullptr;
    AudioSource* audio = nullptr;
};

// `at` is local to the root, because the wheel is a sibling of the body and not its child; only
// the joint made later in buildCar ties the two together.
inline SceneObject* addWheel(Scene& s, SceneObject& root, const char* name, Vec2 at, const CarSetup& setup) {
    SceneObject* w = child(s, root, name);
    w->setLocalPosition(Vec3{at});
    auto* rb = w->add<RigidBody>();
    rb->setMass(setup.wheelMass);
    rb->setGravityScale(setup.gravityScale);
    w->add<CircleCollider>()->setRadius(setup.wheelRadius);
    w->add<ChassisConnect>();
    w->setLayer(names::kLayerVehicle);
    return w;
}

// Builds the vehicle into `root` (detached or being spawned). The sensors are the wheels, front first.
inline CarRig buildCar(Scene& s, SceneObject& root, const CarSetup& setup = {}) {
    CarRig r;
    r.root = &root;
    root.setTag(std::string(names::kTagVechicle));
    root.setLayer(names::kLayerVehicle);
    r.body = child(s, root, "Body");
    r.body->setLayer(names::kLayerVehicle);
    r.body->setLocalPosition(Vec3{setup.at});
    r.body->setLocalRotation(setup.rotation);
    r.bodyRb = r.body->add<RigidBody>();
    r.bodyRb->setMass(setup.bodyMass);
    r.bodyRb->setGravityScale(setup.gravityScale);
    r.body->add<BoxCollider>()->setSize(setup.bodySize);
    // The wheels sit one radius in from the body's ends and partly below its underside. With the
    // defaults halfW is 4 * 0.5 - 0.5 = 1.5 and drop is 0.4 + 0.3 = 0.7, so a wheel's centre is at
    // y = 1.5 - 0.7 = 0.8 and its lowest point at 0.3 above the root's origin.
    const float halfW = setup.bodySize.x * 0.5f - setup.wheelRadius;
    const float drop = setup.bodySize.y * 0.5f + setup.wheelRadius * 0.6f;
    const Vec2 frontLocal{halfW, -drop}, backLocal{-halfW, -drop};
    // The wheels hang off the root, so their offsets must be turned with the body here; the
    // anchors below are given in the body's own frame and stay unturned.
    r.front = addWheel(s, root, "FrontWheel", setup.at + frontLocal.rotated(setup.rotation), setup);
    r.back = addWheel(s, root, "BackWheel", setup.at + backLocal.rotated(setup.rotation), setup);
    r.frontJoint = r.body->add<WheelJoint>();
    r.frontJoint->setConnectedBody(r.front->get<RigidBody>());
    r.frontJoint->setAnchor(frontLocal);
    r.backJoint = r.body->add<WheelJoint>();
    r.backJoint->setConnectedBody(r.back->get<RigidBody>());
    r.backJoint->setAnchor(backLocal);
    if (setup.audio) r.audio = r.body->add<AudioSource>();
    r.frontSensor = r.front->get<ChassisConnect>();
    r.backSensor = r.back->get<ChassisConnect>();
    if (!setup.controller) return r;
    r.car = r.body->add<carController>();
    r.car->frontwheel = r.frontJoint;
    r.car->backwheel = r.backJoint;
    r.car->speedF = 100;
    r.car->speedB = 300;
    r.car->torqueF = 200;
    r.car->torqueB = 150;
    r.car->stepSpeed = 10;
    if (setup.configure) setup.configure(*r.car);
    return r;
}

// Static flat ground on layer 11, its top at `top`.
inline SceneObject* addGround(Scene& s, float top = 0, std::string_view tag = names::kTagConcrete,
                              float width = 400) {
    SceneObject* g = s.createObject("Ground");
    g->setTag(std::string(tag));
    g->setLayer(names::kLayerGround);
    // The box is 1 high and centred on its object, so the centre goes half a unit under `top`.
    g->setLocalPosition(Vec3{0, top - 0.5f});
    g->add<BoxCollider>()->setSize(Vec2{width, 1});
    return g;
}

class VehicleTest : public ::testing::Test {
  protected:
    VehicleTest() {
        ts.services.spawner = &templates;
        rig = std::make_unique<GameManagerRig>(*ts.scene);
    }
    IGameManager& gm() { return *rig->gm; }
    Scene& scene() { return *ts.scene; }

    CarRig spawnCar(const CarSetup& setup = {}) {
        SceneObject* root = scene().createDetached("Car");
        CarRig r = buildCar(scene(), *root, setup);
        // Attached only after buildCar has set every field, including what `configure` changed.
        scene().attach(root);
        return r;
    }
    // One frame with exactly these buttons down.
    void frame(std::initializer_list<std::string_view> down = {}, float dt = 1.0f / 60.0f) {
        // The input is made afresh each frame, so a button left out of `down` counts as released.
        ts.frame(FrameInput{.dt = dt, .held = down});
    }
    void frames(int n, std::initializer_list<std::string_view> down = {}, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) frame(down, dt);
    }

    TestScene ts;
    CodeTemplates templates;
    std::unique_ptr<GameManagerRig> rig;
};

inline constexpr std::string_view kJump = names::kButtonJump;
inline constexpr std::string_view kBrake = names::kButtonBrake;
inline constexpr std::string_view kBoom = names::kButtonBoom;
inline constexpr std::string_view kTurn = names::kButtonTurn;

}  // namespace wl::test
