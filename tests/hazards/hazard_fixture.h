#pragma once
// The figure tests' scene (managers, effect templates, small figures) with the hazards registered,
// and a small explosive crate as a level designer writes one.
#include <gtest/gtest.h>

#include <string>

#include "hazards/hazard_types.h"
#include "hazards/items_tnt.h"
#include "ragdoll/ragdoll_fixture.h"
#include "vehicles/vehicle_types.h"

namespace wl::test {

// A one-unit crate: body, box, sprite, an inactive explosion child and a push field (off) that
// reaches `reach` around it and pushes straight up with `push` per unit of mass.
inline std::string crateText(float maxForce = 100, bool pickup = false, float reach = 3, float push = 50) {
    return R"({ "name": "Crate", "components": [
        { "type": "RigidBody", "mass": 1 }, { "type": "BoxCollider", "size": [1, 1] }, { "type": "Sprite" },
        { "type": "ItemsTnt", "maxForce": )" +
           std::to_string(maxForce) + R"(, "pickup": )" + (pickup ? "true" : "false") +
           R"(, "_explosion": "#Explosion" } ],
      "children": [
        { "name": "Explosion", "active": false },
        { "name": "Blast", "components": [
            { "type": "CircleCollider", "isTrigger": true, "radius": )" +
           std::to_string(reach) + R"( },
            { "type": "PushField", "enabled": false, "forceMagnitude": )" +
           std::to_string(push) + R"(, "forceAngle": 90, "scaleByMass": true } ] } ] })";
}

class HazardTest : public RagdollTest {
  protected:
    void SetUp() override {
        RagdollTest::SetUp();
        registerVehicleTypes(ts.services.types);
        registerHazardTypes(ts.services.types);
        smoke = parse(R"({ "name": "Smoke" })", "smoke");
        objectFire = parse(R"({ "name": "ObjectFire" })", "object_fire");
    }
    // The level's managers with smoke, flames for objects and the explosion sound.
    void levelManagers(bool mainMenu = false) {
        managers(0, 0, true, mainMenu);
        em->_smoke = smoke;
        em->_vechicleFair = objectFire;
        sm->_boom = ClipRef{"explosion"};
    }
    ItemsTnt* crate(Vec2 at, float maxForce = 100, bool pickup = false, float reach = 3, float push = 50) {
        if (!crateTemplate_ || crateKey_ != crateText(maxForce, pickup, reach, push)) {
            crateKey_ = crateText(maxForce, pickup, reach, push);
            crateTemplate_ = parse(crateKey_, "crate" + std::to_string(++crates_));
        }
        SceneObject* o = ts.scene->spawn(crateTemplate_, Vec3{at, 0});
        EXPECT_TRUE(o);
        return o ? o->get<ItemsTnt>() : nullptr;
    }

    TemplateRef smoke, objectFire;

  private:
    TemplateRef crateTemplate_;
    std::string crateKey_;
    int crates_ = 0;
};

}  // namespace wl::test
