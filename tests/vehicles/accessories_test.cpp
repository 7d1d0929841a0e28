// What makes a vehicle look and sound alive: wheel dust, the nitro flame, pedals, rotor blades and the
// engine's two layers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/particle_effect.h"
#include "vehicle_fixture.h"
#include "vehicles/car_nitro.h"
#include "vehicles/engine_sound.h"
#include "vehicles/lopasti.h"
#include "vehicles/pedal.h"
#include "vehicles/wheel_effects.h"

namespace wl::test {
namespace {

// Base for the accessory tests. Its constructor registers a dust template, and a test hands the
// resulting reference to a WheelEffects component, which makes its own dust object from it.
class AccessoryTest : public VehicleTest {
  protected:
    AccessoryTest() {
        dust = templates.add("templates/test/dust", [](Scene&, SceneObject& root) {
            // Far from where the wheels start, so a test can tell dust moved to a contact from
            // dust left at its template position.
            root.setLocalPosition(Vec3{-50, 20, 0});  // where the template itself stands
            root.add<ParticleEffect>()->looping = true;
        });
    }
    TemplateRef dust;
};

// ---- Wheel dust -----------------------------------------------------------------------------------------

TEST_F(AccessoryTest, DustRunsAtAFifthOfTheWheelsSquaredSpeedAndSitsWhereItLastTouchedGround) {
    addGround(scene(), 0);
    SceneObject* wheel = scene().createObject("Wheel");
    wheel->setLayer(names::kLayerVehicle);
    wheel->setLocalPosition(Vec3{0, 0.5f, 0});
    auto* rb = wheel->add<RigidBody>();
    wheel->add<CircleCollider>()->setRadius(0.5f);
    auto* fx = wheel->add<WheelEffects>();
    fx->pref = dust;
    frame();
    ASSERT_TRUE(fx->go);
    ASSERT_TRUE(fx->_p_system);
    EXPECT_TRUE(fx->go->parent() == nullptr) << "not carried by the wheel";

    // At rest: frozen dust, sitting at the contact under the wheel.
    frames(5);
    // fx->speed holds the squared speed of the wheel, so the rate is 0.05 times that square:
    // nearly 0 at rest, and 0.05 * 100 = 5 at 10 units per second.
    EXPECT_FLOAT_EQ(fx->_p_system->simulationSpeed, 0.05f * fx->speed);
    EXPECT_LT(fx->_p_system->simulationSpeed, 0.01f);
    EXPECT_NEAR(fx->go->position().x, 0, 0.05f);
    EXPECT_NEAR(fx->go->position().y, 0, 0.05f);

    // Rolling at 10: five times faster than normal, following the wheel along the ground.
    for (int i = 0; i < 30; ++i) {
        // Set again before each frame so that contact with the ground can't slow the wheel over
        // the half second. The expected value is then taken from the body after the frame.
        rb->setVelocity({10, 0});
        frame();
        const float s = rb->velocity().sqrLength();
        EXPECT_FLOAT_EQ(fx->speed, s);
        EXPECT_FLOAT_EQ(fx->_min, 0.05f * s);
        EXPECT_FLOAT_EQ(fx->_p_system->simulationSpeed, 0.05f * s);
    }
    EXPECT_NEAR(fx->_p_system->simulationSpeed, 5, 0.3f);
    // At 10 units per second the wheel moves about 0.17 in a 1/60 s frame, so 0.4 lets the dust
    // trail by roughly two frames.
    EXPECT_NEAR(fx->go->position().x, rb->position().x, 0.4f);
    EXPECT_NEAR(fx->go->position().y, 0, 0.05f);

    // Thrown up into the air: the dust stays where the wheel left the ground, at the wheel's speed.
    rb->setVelocity({10, 12});
    // Three frames first let the wheel lose contact; only from then on must the dust position stay
    // fixed.
    frames(3);
    const float leftAt = fx->go->position().x;
    frames(17);
    EXPECT_GT(rb->position().y, 2);
    EXPECT_FLOAT_EQ(fx->go->position().x, leftAt);
    EXPECT_FLOAT_EQ(fx->_p_system->simulationSpeed, 0.05f * rb->velocity().sqrLength());

    // The wheel goes (a vehicle put back on its wheels): its dust follows a moment later.
    Ref<SceneObject> go = fx->go;
    // fx goes with the wheel, so from here on the dust may be reached only through go, which turns
    // false once the object is removed.
    scene().remove(wheel);
    frame();
    EXPECT_TRUE(go);
    // With the frame above this makes about 1.2 s: the dust must outlive the wheel by at least a
    // frame and be gone by then.
    frames(70);
    EXPECT_FALSE(go);
}

TEST_F(AccessoryTest, DustIgnoresWhatIsNotGround) {
    addGround(scene(), 0, names::kTagConcrete)->setLayer(0);  // solid, but not layer 11
    SceneObject* wheel = scene().createObject("Wheel");
    // The wheel stands at x = 3, yet the dust must keep the template's -50 and 20: without a
    // ground contact it is not moved at all.
    wheel->setLocalPosition(Vec3{3, 0.5f, 0});
    wheel->add<RigidBody>();
    wheel->add<CircleCollider>()->setRadius(0.5f);
    auto* fx = wheel->add<WheelEffects>();
    fx->pref = dust;
    frames(10);
    ASSERT_TRUE(fx->go);
    EXPECT_FLOAT_EQ(fx->go->position().x, -50);
    EXPECT_FLOAT_EQ(fx->go->position().y, 20);
}

// ---- Nitro flame -----------------------------------------------------------------------------------------

TEST_F(AccessoryTest, TheFlameShowsExactlyWhileBoomIsHeldOnAnyVehicle) {
    for (bool nitro : {true, false}) {
        SCOPED_TRACE(nitro ? "nitro" : "no nitro");
        CarSetup setup;
        setup.configure = [nitro](carController& c) { c.isNitro = nitro; };
        CarRig r = spawnCar(setup);
        SceneObject* flame = child(scene(), *r.body, "Flame");
        auto* cn = r.body->add<CarNitro>();
        cn->_nitro = flame;
        frame();
        EXPECT_FALSE(flame->activeSelf()) << "hidden from the start";
        // Covers a press, a hold, a release, a second press and two frames without the key, so a
        // flame that toggles on each press or stays lit would fail.
        const std::vector<bool> held = {true, true, false, true, false, false};
        for (bool h : held) {
            if (h)
                frame({kBoom});
            else
                frame();
            EXPECT_EQ(flame->activeSelf(), h);
        }
        // Removed before the next pass so that the two vehicles don't share the scene.
        scene().remove(r.root);
        frame();
    }
}

// ---- Pedals and rotor ------------------------------------------------------------------------------------

struct PedalCase {
    const char* name;
    bool walk, demo;
    float designSpeed;         // _speed as the template sets it
    float bodySpeed;           // the body's speed (squared: its square)
    std::vector<float> turns;  // degrees turned in each of the first frames
};

// Without _walk the turn is _speed, doubled for demo. With _walk it is minus the squared body
// speed, limited to six degrees: 1.5 gives -2.25, while 8 would give -64 and is held at -6. A
// walking demo pedal still turns by _speed in its first frame, 3 here, before the body's value
// takes over.
const PedalCase kPedals[] = {
    {"a plain pedal turns by its own speed", false, false, 3, 0, {3, 3, 3}},
    {"a demo pedal that does not walk turns twice as fast", false, true, 3, 0, {6, 6, 6}},
    {"a walking pedal at rest stands still", true, false, 3, 0, {0, 0, 0}},
    {"a walking demo pedal at rest turns once by its own speed, then stands", true, true, 3, 0, {3, 0, 0}},
    {"a slow walking pedal turns by minus its squared speed", true, false, 0, 1.5f, {-2.25f, -2.25f}},
    {"a fast walking pedal turns by at most six degrees", true, false, 0, 8, {-6, -6}},
};

TEST_F(AccessoryTest, PedalsTurnEachFrameByTheirSpeed) {
    for (const PedalCase& pc : kPedals) {
        SCOPED_TRACE(pc.name);
        SceneObject* bike = scene().createObject("Bike");
        auto* rb = bike->add<RigidBody>();
        // No gravity, so the body's speed stays the one set below.
        rb->setGravityScale(0);
        bike->add<BoxCollider>();
        SceneObject* crank = scene().createObject("Crank", bike);
        auto* p = crank->add<Pedal>();
        p->_walk = pc.walk;
        p->demo = pc.demo;
        p->_speed = pc.designSpeed;
        rb->setVelocity({pc.bodySpeed, 0});
        for (float turn : pc.turns) {
            const float before = crank->localRotation();
            frame();
            EXPECT_NEAR(crank->localRotation() - before, turn, 1e-3f);
        }
        EXPECT_EQ(p->_body.get(), rb) << "the body it rides on";
        scene().remove(bike);
        frame();
    }
}

TEST_F(AccessoryTest, RotorBladesTurnClockwiseAt250DegreesASecondOfGameTime) {
    SceneObject* rotor = scene().createObject("Rotor");
    rotor->add<Lopasti>();
    frame();
    const float a0 = rotor->localRotation();
    frames(30);
    // 30 frames of 1/60 s are 0.5 s, hence -125 degrees. At half the time scale below, the same
    // frames give 0.25 s and -62.5.
    EXPECT_NEAR(rotor->localRotation() - a0, -250 * 0.5f, 0.01f);
    rig->gm->setEnabled(false);  // it would put the time scale back each frame
    ts.services.time.timeScale = 0.5f;
    const float a1 = rotor->localRotation();
    frames(30);
    EXPECT_NEAR(rotor->localRotation() - a1, -250 * 0.25f, 0.01f);
}

// ---- Engine sound ----------------------------------------------------------------------------------------

TEST_F(AccessoryTest, TheRevLayerComesInWithSpeedAtTheControllersPitch) {
    CarSetup setup;
    setup.gravityScale = 0;
    CarRig r = spawnCar(setup);
    auto* rev = r.body->add<AudioSource>();
    auto* es = r.body->add<EngineSound>();
    es->_rev = rev;
    es->topSpeed = 20;
    es->volume = 0.5f;
    frame();
    // The controller pins the body sideways until the run starts, which would cancel the
    // horizontal speeds set below.
    rig->gm->play = true;
    // Start values outside the expected volumes, so the first pass through the loop can't fail the
    // ordering checks.
    float lastRev = -1, lastBase = 2;
    for (float v : {0.0f, 5.0f, 10.0f, 15.0f, 20.0f, 30.0f}) {
        SCOPED_TRACE(v);
        for (SceneObject* o : {r.body, r.front, r.back}) o->get<RigidBody>()->setVelocity({v, 0});
        frame();
        EXPECT_EQ(r.audio->pitch, r.car->_pitch);
        EXPECT_EQ(rev->pitch, r.car->_pitch);
        EXPECT_GE(rev->volume, lastRev);
        EXPECT_LE(r.audio->volume, lastBase);
        lastRev = rev->volume;
        lastBase = r.audio->volume;
    }
    EXPECT_FLOAT_EQ(rev->volume, 0.5f) << "fully in at top speed and beyond";
    // The base layer does not fade out: at full speed it keeps a third of the volume, 0.5 / 3 or
    // about 0.167. At rest it is back at 0.5 while the rev layer is at 0.
    EXPECT_NEAR(r.audio->volume, 0.5f / 3, 1e-5f);
    for (SceneObject* o : {r.body, r.front, r.back}) o->get<RigidBody>()->setVelocity({0, 0});
    frames(2);
    EXPECT_NEAR(rev->volume, 0, 1e-3f);
    EXPECT_NEAR(r.audio->volume, 0.5f, 1e-3f);
    // The finish mutes the engine; the rev layer goes quiet with it.
    r.car->Finish();
    frames(2);
    EXPECT_TRUE(r.audio->mute);
    EXPECT_TRUE(rev->mute);
}

}  // namespace
}  // namespace wl::test
