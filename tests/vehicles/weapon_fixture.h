#pragma once
// The tank's tests: the figure tests' scene (managers, templates read from text) with the vehicles and
// hazards registered, a gun as a tank template carries one, a shell and its burst as the level
// scene's effect manager names them, and the button feed frame by frame.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "hazards/hazard_types.h"
#include "ragdoll/ragdoll_fixture.h"
#include "run/names.h"
#include "vehicles/bullet.h"
#include "vehicles/panzer.h"
#include "vehicles/shot_stats.h"
#include "vehicles/vehicle_types.h"

namespace wl::test {

// A shell with the template's own `speed` (which must play no part).
inline std::string shellText(float templateSpeed = 3) {
    return R"({ "name": "Shell", "components": [
        { "type": "RigidBody", "mass": 0.1, "gravityScale": 0 },
        { "type": "CircleCollider", "radius": 0.15 },
        { "type": "Bullet", "speed": )" +
           std::to_string(templateSpeed) + R"( } ] })";
}

class WeaponTest : public RagdollTest {
  protected:
    void SetUp() override {
        RagdollTest::SetUp();
        registerVehicleTypes(ts.services.types);
        registerHazardTypes(ts.services.types);
        managers();
        em->_bullet = parse(shellText(), "shell");
        em->_explosion = parse(R"({ "name": "Burst" })", "burst");
        em->_hitFire = parse(R"({ "name": "Flash" })", "flash");
        // The fire button with its picture below it, hidden until the run starts.
        SceneObject* button = ts.scene->createObject("BtnFire");
        fill = ts.scene->createObject("Picture", button)->add<Image>();
        fill->fillAmount = 0.25f;
        button->setActive(false);
        gm->_btnFire = button;
    }
    // A gun at `at`, facing `facing` degrees.
    Panzer* gun(Vec2 at = {0, 0}, float facing = 0) {
        SceneObject* o = ts.scene->createDetached("Gun");
        o->setLocalPosition(Vec3{at, 0});
        o->setLocalRotation(facing);
        o->add<AudioSource>()->clip = ClipRef{"shot"};
        Panzer* p = o->add<Panzer>();
        ts.scene->attach(o);
        return p;
    }
    // One frame of `dt` with these buttons down.
    void frame(std::initializer_list<std::string_view> down = {}, float dt = 1.0f / 60.0f) {
        Input& in = ts.services.input;
        in.beginFeed();
        for (auto b : down) in.setDown(b);
        in.endFeed();
        ts.frame(dt);
    }
    // Frames with nothing held until `seconds` of game time have passed.
    void run(float seconds, float dt = 1.0f / 60.0f) {
        const double end = ts.services.time.time + seconds;
        for (int i = 0; i < 100000 && ts.services.time.time < end; ++i) frame({}, dt);
    }
    int32_t shots() const {
        ShotStats* s = ts.scene->findModule<ShotStats>();
        return s ? s->shots : 0;
    }
    // A shell fired by hand: a copy of the effect manager's, as the gun spawns it.
    Bullet* shell(Vec2 at, float facing = 0) {
        SceneObject* o = ts.scene->spawn(em->_bullet, Vec3{at, 0}, facing);
        return o ? o->get<Bullet>() : nullptr;
    }

    Image* fill = nullptr;
};

inline constexpr std::string_view kBoomButton = names::kButtonBoom;

}  // namespace wl::test
