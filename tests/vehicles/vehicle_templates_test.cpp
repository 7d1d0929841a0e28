#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "engine/audio/clip_library.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/distance_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_joint.h"
#include "engine/render/sprite_library.h"
#include "game/game_types.h"
#include "ragdoll/body.h"
#include "ragdoll/enemy.h"
#include "run/names.h"
#include "run/player_pose.h"
#include "run/pref_keys.h"
#include "run/run_fixture.h"
#include "vehicle_fixture.h"
#include "vehicles/car_controller.h"
#include "vehicles/chassis.h"
#include "vehicles/chassis_connect.h"
#include "vehicles/impact_sound.h"
#include "vehicles/nitro.h"

namespace wl::test {
namespace {

// The shipped vehicles, loaded from the game's data folder as the level scene loads them, on flat
// concrete ground where every level starts (its top at y = -1).
class VehicleTemplateTest : public ::testing::Test {
  protected:
    static constexpr float kGroundTop = -1;

    VehicleTemplateTest() {
        Services& s = ts.services;
        s.dataDir = WRECKLINE_SOURCE_DATA;
        registerGameTypes(s.types);
        if (!s.types.find("RigidBody")) registerPhysicsTypes(s.types);
        EXPECT_EQ(loadSpriteLibrary(s), "");
        loadClipLibrary(s);
        loader = std::make_unique<ContentLoader>(s, s.dataDir);
        rig = std::make_unique<GameManagerRig>(*ts.scene);
        SceneObject* ground = addGround(*ts.scene, kGroundTop, names::kTagConcrete, 4000);
        ground->get<Collider>()->setSharedMaterial(MaterialRef{"Ground"});
    }
    ~VehicleTemplateTest() override {
        // The scene's components were described by the loader's types: the scene goes first.
        ts.manager.reset();
    }

    TemplateRef load(const std::string& path) {
        std::string error;
        auto data = loader->loadTemplate(path, error);
        EXPECT_EQ(error, "") << path;
        return TemplateRef{path, data};
    }
    SceneObject* spawn(const std::string& path, int pose = 0) {
        ts.services.prefs->set(keys::curPose, pose);
        TemplateRef t = load(path);
        if (!t) return nullptr;
        return ts.scene->spawn(t, Vec3{0, 0, 0});
    }
    void frames(int n, std::initializer_list<std::string_view> down = {}) {
        for (int i = 0; i < n; ++i) ts.frame(FrameInput{.held = down});
    }
    // Spawns every pose of every vehicle in turn on the flat ground, hands it to `check` and clears
    // it away again; each pose starts before a run has.
    template <class Check>
    void forEachPose(Check check);

    TestScene ts;
    std::unique_ptr<ContentLoader> loader;
    std::unique_ptr<GameManagerRig> rig;
};

struct VehicleCase {
    const char* path;
    size_t poses;
    bool isNitro;
};

const VehicleCase kVehicles[] = {
    {"templates/vehicles/car", 3, false},        {"templates/vehicles/bicycle", 2, false},
    {"templates/vehicles/rocket_cart", 2, true}, {"templates/vehicles/tank", 3, false},
    {"templates/vehicles/quad", 3, false},       {"templates/vehicles/gyro_cart", 3, false},
};

template <class Check>
void VehicleTemplateTest::forEachPose(Check check) {
    for (const VehicleCase& vc : kVehicles) {
        for (int pose = 0; pose < int(vc.poses); ++pose) {
            SCOPED_TRACE(std::string(vc.path) + " pose " + std::to_string(pose));
            SceneObject* root = spawn(vc.path, pose);
            ASSERT_NE(root, nullptr);
            check(root);
            ts.scene->remove(root);
            frames(1);
            rig->gm->play = false;
        }
    }
}

// Objects under a figure are the rider's, not the vehicle's.
bool underFigure(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->get<Enemy>()) return true;
    return false;
}

struct Bounds {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    void add(Vec2 p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
};

// What the vehicle's own colliders cover, in the world.
Bounds vehicleBounds(SceneObject& root) {
    Bounds b;
    for (auto* c : root.getAllInChildren<Collider>(true)) {
        SceneObject& o = c->object();
        if (underFigure(o) || c->isTrigger()) continue;
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            Vec2 h = box->size() * 0.5f;
            for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
                b.add(o.transformPoint(box->offset() + corner));
        } else if (auto* circle = dynamic_cast<CircleCollider*>(c)) {
            Vec2 p = o.transformPoint(circle->offset());
            b.add(p - Vec2{circle->radius(), circle->radius()});
            b.add(p + Vec2{circle->radius(), circle->radius()});
        } else if (auto* poly = dynamic_cast<PolygonCollider*>(c)) {
            for (auto& path : poly->paths())
                for (Vec2 p : path) b.add(o.transformPoint(p + poly->offset()));
        }
    }
    return b;
}

TEST_F(VehicleTemplateTest, EachVehicleIsBuiltAsTheControllerAndTheBreakUpExpect) {
    for (const VehicleCase& vc : kVehicles) {
        SCOPED_TRACE(vc.path);
        SceneObject* root = spawn(vc.path);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->tag(), names::kTagVechicle);
        EXPECT_EQ(root->layer(), names::kLayerVehicle);
        // Every part of the vehicle (not its rider) carries the tag: mounts and hazards look for it
        // on whatever part they meet.
        int tagged = 0;
        root->visit([&](SceneObject& o) {
            if (o.getInChildren<Enemy>(true) && &o != root) return false;  // a pose with its rider
            if (o.get<Collider>() || o.get<RigidBody>()) {
                ++tagged;
                EXPECT_EQ(o.tag(), names::kTagVechicle) << o.path();
            }
            return true;
        });
        EXPECT_GT(tagged, 3);

        auto* pose = root->get<PlayerPose>();
        ASSERT_NE(pose, nullptr);
        EXPECT_GE(pose->_pose.size(), vc.poses);
        for (auto& p : pose->_pose) {
            ASSERT_TRUE(p);
            EXPECT_TRUE(p->isDescendantOf(root));
            EXPECT_NE(p->getInChildren<Enemy>(true), nullptr) << p->name() << " holds no rider";
        }

        // The controller on a child of the root, driving two different wheels of this vehicle.
        auto* car = root->getInChildren<carController>();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->object().parent(), root);
        EXPECT_EQ(car->isNitro, vc.isNitro);
        ASSERT_TRUE(car->frontwheel);
        ASSERT_TRUE(car->backwheel);
        EXPECT_NE(car->frontwheel.get(), car->backwheel.get());
        EXPECT_EQ(&car->frontwheel->object(), &car->object());
        RigidBody* front = car->frontwheel->connectedBody();
        RigidBody* back = car->backwheel->connectedBody();
        ASSERT_NE(front, nullptr);
        ASSERT_NE(back, nullptr);
        EXPECT_GT(front->object().position().x, back->object().position().x) << "front is ahead";
        EXPECT_GT(car->speedF, 0);
        EXPECT_GT(car->stepSpeed, 0);
        EXPECT_GT(car->torqueF, 0);
        EXPECT_NE(car->object().get<AudioSource>(), nullptr);

        // The ground sensors: the first two are the wheels.
        auto sensors = root->getAllInChildren<ChassisConnect>();
        ASSERT_GE(sensors.size(), 2u);
        EXPECT_EQ(&sensors[0]->object(), &front->object());
        EXPECT_EQ(&sensors[1]->object(), &back->object());

        // Parts that break away, each held to the vehicle by a fixed joint.
        auto parts = root->getAllInChildren<Chassis>();
        EXPECT_GE(parts.size(), 2u);
        for (Chassis* c : parts) {
            auto* fj = c->object().get<FixedJoint>();
            ASSERT_NE(fj, nullptr) << c->object().name();
            ASSERT_NE(fj->connectedBody(), nullptr) << c->object().name();
            EXPECT_TRUE(fj->connectedBody()->object().isDescendantOf(root));
            EXPECT_FALSE(c->_detach);
        }
        // Every collider of the vehicle itself is on the vehicle layer.
        for (auto* c : root->getAllInChildren<Collider>(true)) {
            if (underFigure(c->object())) continue;
            EXPECT_EQ(c->layer(), names::kLayerVehicle) << c->object().path();
        }

        const Bounds b = vehicleBounds(*root);
        EXPECT_GE(b.maxX - b.minX, 4.0f);
        EXPECT_LE(b.maxX - b.minX, 7.0f);
        // Spawned just clear of the ground the levels start on.
        EXPECT_GT(b.minY, kGroundTop);
        EXPECT_LT(b.minY, kGroundTop + 0.15f);
        ts.scene->remove(root);
        frames(1);
    }
}

// Every pose of every vehicle settles on flat ground without breaking anything: nothing torn off, no
// part detached, the rider still in place, the vehicle on its wheels.
TEST_F(VehicleTemplateTest, EveryPoseSettlesOnFlatGroundWithNothingBroken) {
    forEachPose([&](SceneObject* root) {
        auto* car = root->getInChildren<carController>();
        Enemy* rider = root->getInChildren<Enemy>();
        ASSERT_NE(rider, nullptr);
        const bool hang = rider->hang;
        const size_t bodies = root->getAllInChildren<Body>().size();
        const int32_t parts0 = rig->gm->scoreBodyParts;
        frames(90);
        for (Chassis* c : root->getAllInChildren<Chassis>()) EXPECT_FALSE(c->_detach) << c->object().name();
        EXPECT_EQ(rig->gm->scoreBodyParts, parts0);
        EXPECT_EQ(root->getAllInChildren<Body>().size(), bodies);
        EXPECT_EQ(rider->hang, hang);
        EXPECT_TRUE(car->touchGround);
        EXPECT_FALSE(car->_onGround);
        EXPECT_NEAR(car->object().position().x, root->position().x + car->object().localPosition().x, 0.01f);
    });
}

}  // namespace
}  // namespace wl::test

namespace wl::test {
namespace {

// A run starts quietly: no part of any pose's rider is struck as the vehicle and rider come to rest
// on flat ground (a rider laid out straight and held only at the waist slumped onto the hull, and
// its limbs' first touches flashed red and thudded before the run began; the gyro cart's wheels
// rose into its seated rider as its springs took the weight). A pose that fails prints how its
// rider comes to rest, for tools/vehiclegen/settled_poses.json.
TEST_F(VehicleTemplateTest, EveryPoseComesToRestWithoutAHitOnItsRider) {
    forEachPose([&](SceneObject* root) {
        SceneObject& rider = root->getInChildren<Enemy>()->object();
        SceneObject& body = root->getInChildren<carController>()->object();
        const Vec2 bodyAt = body.localPosition().xy();
        const float bodyTurn = body.localRotation();
        std::vector<Body*> parts = rider.getAllInChildren<Body>();
        ASSERT_FALSE(parts.empty());
        std::string struck;
        for (int f = 0; f < 150; ++f) {
            frames(1);
            for (Body* b : parts)
                if (b->attack && struck.empty()) struck = b->object().name();
        }
        if (!struck.empty()) {
            // How the rider has come to rest, in its own frame as spawned (on the vehicle: where it
            // lies on the body, put back where the body was spawned), for settled_poses.json.
            const bool towed = rider.parent()->name() == "Rope";
            std::string layout;
            for (SceneObject* o : rider.children()) {
                if (!o->get<RigidBody>()) continue;
                Vec2 at = o->position().xy();
                float turn = o->rotation();
                if (!towed) {
                    at = root->transformPoint(bodyAt + body.inverseTransformPoint(at).rotated(bodyTurn));
                    turn = root->rotation() + bodyTurn + (o->rotation() - body.rotation());
                }
                const Vec2 local = rider.inverseTransformPoint(at);
                char entry[160];
                std::snprintf(entry, sizeof entry, "%s\"%s\": [%.4f, %.4f, %.3f]", layout.empty() ? "" : ", ",
                              o->name().c_str(), local.x, local.y, turn - rider.rotation());
                layout += entry;
            }
            ADD_FAILURE() << struck << " flashed at the start; the rider at rest: \""
                          << rider.parent()->name() << "\": {" << layout << "}";
        }
    });
}

// Every pose rides: three seconds of gas from a standstill on flat ground, then a second rolling,
// and the vehicle is in one piece, on its wheels (a wheelie is riding, lying on its back or side is
// not) and well on its way, its rider whole and still held on. A rider towed on a rope is dragged
// along the ground and lets go on the first hard bump: only its being whole is asked.
TEST_F(VehicleTemplateTest, EveryPoseRidesOffWithTheRiderOnAndNothingBroken) {
    forEachPose([&](SceneObject* root) {
        auto* car = root->getInChildren<carController>();
        Enemy* rider = root->getInChildren<Enemy>();
        ASSERT_TRUE(car && rider);
        bool towed = false;
        for (auto* j : rider->object().getAllInChildren<DistanceJoint>(true)) towed = towed || j;
        const int32_t parts0 = rig->gm->scoreBodyParts;
        const size_t holders = rider->parts().holders().size();
        frames(30);
        const float x0 = car->object().position().x;
        frames(180, {kJump});
        frames(60);
        for (Chassis* c : root->getAllInChildren<Chassis>()) EXPECT_FALSE(c->_detach) << c->object().name();
        EXPECT_EQ(rig->gm->scoreBodyParts, parts0) << "nothing torn off";
        EXPECT_EQ(rider->parts().largestJoinedGroup(), int(rider->parts().parts().size()));
        if (!towed) {
            EXPECT_EQ(rider->parts().holders().size(), holders) << "still held on";
        }
        EXPECT_GT(car->object().position().x - x0, 15) << "it went somewhere";
        EXPECT_LT(std::fabs(std::remainder(car->object().rotation(), 360.0f)), 75) << "on its wheels";
    });
}

// Holding gas on flat ground: each vehicle tops out between 20 and 35 units a second, in one piece.
TEST_F(VehicleTemplateTest, HoldingGasOnFlatGroundTopsOutBetween20And35) {
    for (const VehicleCase& vc : kVehicles) {
        SCOPED_TRACE(vc.path);
        SceneObject* root = spawn(vc.path, 0);
        ASSERT_NE(root, nullptr);
        auto* car = root->getInChildren<carController>();
        RigidBody* body = car->object().get<RigidBody>();
        frames(30);
        float top = 0, at5 = 0;
        for (int i = 0; i < 60 * 14; ++i) {
            frames(1, {kJump});
            top = std::max(top, body->velocity().x);
            if (i == 60 * 5) at5 = body->velocity().x;
        }
        const float upright = std::fabs(std::remainder(car->object().rotation(), 360.0f));
        RecordProperty(std::string(vc.path) + " top speed", std::to_string(top));
        // Quick off the line: most of the way there in 5 seconds.
        EXPECT_GT(at5, 0.6f * top);
        EXPECT_GE(top, 20);
        EXPECT_LE(top, 35);
        EXPECT_LT(upright, 20);
        for (Chassis* c : root->getAllInChildren<Chassis>()) EXPECT_FALSE(c->_detach) << c->object().name();
        ts.scene->remove(root);
        frames(1);
        rig->gm->play = false;
    }
}

}  // namespace
}  // namespace wl::test

namespace wl::test {
namespace {

// Two wheel joints on one body: the controller's fields name them by their place on the object.
TEST_F(VehicleTemplateTest, AChassisWithTwoWheelJointsNamesEachByItsIndex) {
    auto text = [](const char* front, const char* back) {
        return std::string(R"({ "name": "Kart", "children": [ { "name": "Body", "components": [
              { "type": "RigidBody" }, { "type": "WheelJoint" }, { "type": "WheelJoint" },
              { "type": "carController", "frontwheel": ")") +
               front + R"(", "backwheel": ")" + back + R"(" } ] } ] })";
    };
    std::string error;
    auto data = loader->parseTemplate(text("#Body:WheelJoint[0]", "#Body:WheelJoint[1]"), "kart.json", error);
    ASSERT_EQ(error, "");
    SceneObject* root = ts.scene->spawn(TemplateRef{"kart", data}, Vec3{0, 5, 0});
    ASSERT_NE(root, nullptr);
    SceneObject* body = root->findChild("Body");
    auto joints = body->getAll<WheelJoint>();
    auto* car = body->get<carController>();
    EXPECT_EQ(car->frontwheel.get(), joints[0]);
    EXPECT_EQ(car->backwheel.get(), joints[1]);

    struct Bad {
        const char* ref;
        const char* says;
    };
    const Bad bad[] = {
        {"#Body:WheelJoint[2]", "has no WheelJoint number 2"},
        {"#Body:WheelJoint[x]", "must be a whole number"},
        {"#Body:WheelJoint[]", "must be a whole number"},
        {"#Body:[1]", "needs a component type"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.ref);
        error.clear();
        EXPECT_EQ(loader->parseTemplate(text("#Body:WheelJoint[0]", b.ref), "kart.json", error), nullptr);
        EXPECT_NE(error.find("kart.json:"), std::string::npos) << error;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace wl::test

namespace wl::test {
namespace {

// Every vehicle is heard crashing in its own voice: nothing while it settles at the start or rolls
// on flat ground; a drop onto the ground is heard on the body's voice in one of the vehicle's takes,
// louder from higher up.
TEST_F(VehicleTemplateTest, EachVehicleIsHeardLandingHardButNotSettlingOrRolling) {
    const char* takes[] = {"slamCar", "slamBike", "slamRocket", "slamTank", "slamQuad", "slamGyro"};
    for (size_t v = 0; v < std::size(kVehicles); ++v) {
        SCOPED_TRACE(kVehicles[v].path);
        SceneObject* root = spawn(kVehicles[v].path, 0);
        ASSERT_NE(root, nullptr);
        ImpactSound* lead = nullptr;
        for (ImpactSound* s : root->getAllInChildren<ImpactSound>())
            if (!s->_lead) {
                EXPECT_EQ(lead, nullptr) << "one lead";
                lead = s;
            }
        ASSERT_NE(lead, nullptr);
        ASSERT_TRUE(lead->_audio);
        AudioSource* voice = lead->_audio.get();
        EXPECT_NE(voice, root->getInChildren<carController>()->object().get<AudioSource>())
            << "not the engine's";
        for (ImpactSound* s : root->getAllInChildren<ImpactSound>()) {
            if (s == lead) continue;
            EXPECT_EQ(s->_lead.get(), lead) << s->object().path();
        }
        frames(90);
        frames(180, {kJump});
        EXPECT_TRUE(voice->takeOneShots().empty()) << "settling and riding off on flat ground";
        frames(90, {kBrake});
        float loud[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const float height = k == 0 ? 4.0f : 14.0f;
            for (RigidBody* rb : root->getAllInChildren<RigidBody>()) {
                rb->setVelocity({0, 0});
                rb->setAngularVelocity(0);
            }
            root->setPosition(root->position() + Vec3{0, height + kGroundTop - vehicleBounds(*root).minY});
            for (RigidBody* rb : root->getAllInChildren<RigidBody>())
                rb->wakeUp();  // a vehicle at rest sleeps
            frames(240);
            std::vector<AudioSource::OneShot> shots = voice->takeOneShots();
            ASSERT_FALSE(shots.empty()) << "a drop of " << height;
            for (auto& s : shots) EXPECT_EQ(s.clip.name.rfind(takes[v], 0), 0u) << s.clip.name;
            loud[k] = shots[0].volumeScale;
        }
        EXPECT_GT(loud[1], loud[0]);
        ts.scene->remove(root);
        frames(1);
        rig->gm->play = false;
    }
}

}  // namespace
}  // namespace wl::test
