// Level pieces that react to what passes: the switching ramp and the breakaway mount.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/contact.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/polygon_collider.h"
#include "vehicle_fixture.h"
#include "vehicles/rampa.h"
#include "vehicles/up.h"

namespace wl::test {
namespace {

class RampTest : public VehicleTest {
  protected:
    // A ramp at the origin: a low wedge, then a tall one; a trigger in front of both, and a drawing of
    // each shape.
    Rampa* ramp() {
        SceneObject* o = scene().createDetached("Ramp");
        o->setLayer(names::kLayerGround);
        auto* trigger = o->add<BoxCollider>();
        trigger->setTrigger(true);
        trigger->setSize({4, 4});
        trigger->setOffset({-6, 2});
        auto* low = o->add<PolygonCollider>();
        low->setPath(0, {{0, 0}, {4, 0}, {4, 1}});
        auto* tall = o->add<PolygonCollider>();
        tall->setPath(0, {{0, 0}, {4, 0}, {4, 3}});
        auto* r = o->add<Rampa>();
        r->_rampa = {low, tall};
        for (const char* n : {"LowLook", "TallLook"}) {
            SceneObject* look = scene().createDetached(n);
            look->setParent(o, false);
            r->_looks.push_back(look);
        }
        scene().attach(o);
        return r;
    }
    // A box dropped into the ramp's trigger from above, on `layer`.
    SceneObject* drop(int layer, float x = -6) {
        SceneObject* o = scene().createObject("Dropped");
        o->setLayer(layer);
        o->setLocalPosition(Vec3{x, 6, 0});
        o->add<RigidBody>();
        o->add<BoxCollider>()->setSize({0.5f, 0.5f});
        return o;
    }
    // Which shape is in force, and whether exactly its drawing shows.
    static int shape(const Rampa& r) {
        const bool a = r._rampa[0]->enabled(), b = r._rampa[1]->enabled();
        EXPECT_NE(a, b) << "exactly one shape";
        EXPECT_EQ(r._looks[0]->activeSelf(), a);
        EXPECT_EQ(r._looks[1]->activeSelf(), b);
        return a ? 0 : 1;
    }
};

TEST_F(RampTest, TheFirstVehicleInItsTriggerSwitchesTheRampForGood) {
    addGround(scene(), -0.5f);
    Rampa* r = ramp();
    frame();
    EXPECT_EQ(shape(*r), 0) << "the first shape from the start";
    // Something that is not the vehicle falls through the trigger: nothing changes.
    SceneObject* crate = drop(0);
    frames(90);
    ASSERT_LT(crate->position().y, 1) << "it has been through the trigger";
    EXPECT_EQ(shape(*r), 0);
    EXPECT_FALSE(r->switched());
    // The vehicle comes: the second shape, and the drawings change with it.
    SceneObject* car = drop(names::kLayerVehicle, -5);
    frames(90);
    EXPECT_EQ(shape(*r), 1);
    EXPECT_TRUE(r->switched());
    // It leaves, a second vehicle comes and goes: the ramp stays as it is.
    scene().remove(car);
    frames(5);
    EXPECT_EQ(shape(*r), 1);
    drop(names::kLayerVehicle, -7);
    frames(90);
    EXPECT_EQ(shape(*r), 1);
}

TEST_F(RampTest, ARampWithFewerThanTwoShapesIsReportedAndLeftAlone) {
    SceneObject* o = scene().createDetached("Ramp");
    auto* only = o->add<PolygonCollider>();
    only->setPath(0, {{0, 0}, {4, 0}, {4, 1}});
    auto* r = o->add<Rampa>();
    r->_rampa = {only};
    scene().attach(o);
    frame();
    EXPECT_TRUE(only->enabled());
    EXPECT_TRUE(ts.services.log.contains("Rampa on Ramp: _rampa needs two polygon colliders, has 1"));
}

// ---- Breakaway mounts ------------------------------------------------------------------------------------

class MountTest : public VehicleTest {
  protected:
    Up* mount(Vec2 at = {0, 3}) {
        SceneObject* o = scene().createDetached("Lamp");
        o->setLocalPosition(Vec3{at, 0});
        o->add<RigidBody>()->setMass(2);
        o->add<BoxCollider>()->setSize({0.5f, 2});
        o->add<FixedJoint>();  // to the world
        Up* up = o->add<Up>();
        scene().attach(o);
        return up;
    }
    static Contact hit(Up& up, SceneObject& other, Vec2 relativeVelocity) {
        Contact c;
        c.collider = up.object().get<Collider>();
        c.body = up.object().get<RigidBody>();
        c.otherObject = &other;
        c.otherCollider = other.get<Collider>();
        c.relativeVelocity = relativeVelocity;
        c.points.push(ContactPoint{up.object().position().xy(), {1, 0}, 0});
        return c;
    }
};

struct HitCase {
    const char* name;
    const char* tag;
    Vec2 relativeVelocity;
    bool tears;
};

const HitCase kHits[] = {
    {"the vehicle, however hard", "Vechicle", {80, -40}, false},
    {"something else at exactly 6", "", {0, -6}, false},
    {"something else just above 6", "", {0, -6.1f}, true},
    {"speed is measured plainly, not squared: (4.3, 4.3) is 6.08", "Crate", {4.3f, 4.3f}, true},
    {"(4.2, 4.2) is 5.94", "Crate", {4.2f, 4.2f}, false},
    {"the vehicle's tag misspelt is not the vehicle", "Vehicle", {0, 10}, true},
    {"the vehicle's tag in other case is not the vehicle", "vechicle", {0, 10}, true},
};

TEST_F(MountTest, AMountIgnoresTheVehicleAndTearsLooseOnOtherHitsAboveSixUnitsASecond) {
    for (const HitCase& hc : kHits) {
        SCOPED_TRACE(hc.name);
        Up* up = mount();
        SceneObject* other = scene().createObject("Other");
        other->setTag(hc.tag);
        other->setLocalPosition(Vec3{40, 40, 0});
        other->add<BoxCollider>();
        frame();
        ASSERT_TRUE(up->_joint);
        up->onContactBegin(hit(*up, *other, hc.relativeVelocity));
        EXPECT_EQ(up->mounted(), !hc.tears);
        frames(30);
        EXPECT_EQ(up->object().get<FixedJoint>() != nullptr, !hc.tears);
        // Loose, it falls; mounted, it stays where it was put.
        if (hc.tears)
            EXPECT_LT(up->object().position().y, 2.5f);
        else
            EXPECT_NEAR(up->object().position().y, 3, 0.01f);
        scene().remove(&up->object());
        scene().remove(other);
        frame();
    }
}

TEST_F(MountTest, ALooseMountIsNeverMountedAgainAndTheVehicleCanLeanOnAMountedOne) {
    Up* up = mount();
    SceneObject* car = scene().createObject("Car");
    car->setTag(std::string(names::kTagVechicle));
    car->setLocalPosition(Vec3{-6, 3, 0});
    auto* carBody = car->add<RigidBody>();
    carBody->setGravityScale(0);
    car->add<BoxCollider>();
    SceneObject* stone = scene().createObject("Stone");
    stone->setLocalPosition(Vec3{3, 3, 0});
    auto* stoneBody = stone->add<RigidBody>();
    stoneBody->setGravityScale(0);
    stone->add<CircleCollider>()->setRadius(0.4f);
    frame();
    // The vehicle drives into it at 20: it holds.
    carBody->setVelocity({20, 0});
    frames(20);
    EXPECT_TRUE(up->mounted());
    EXPECT_NEAR(up->object().position().x, 0, 0.01f);
    // A stone thrown at it at 15 tears it loose.
    stoneBody->setVelocity({-15, 0});
    frames(20);
    EXPECT_FALSE(up->mounted());
    EXPECT_EQ(up->object().get<FixedJoint>(), nullptr);
    frames(30);
    EXPECT_LT(up->object().position().y, 2);
    // Further hits change nothing.
    up->onContactBegin(hit(*up, *stone, {0, 30}));
    EXPECT_FALSE(up->mounted());
}

}  // namespace
}  // namespace wl::test
