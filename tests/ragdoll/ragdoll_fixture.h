#pragma once
// Shared pieces of the figure tests: a scene with the game manager and controller, the effect and
// sound managers, effect templates read from text, and small figures described in JSON as a level
// designer writes them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "engine/audio/audio_types.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "ragdoll/body.h"
#include "ragdoll/enemy.h"
#include "ragdoll/ragdoll_types.h"
#include "run/effect_manager.h"
#include "run/game_controller.h"
#include "run/i_game_manager.h"
#include "run/run_types.h"
#include "run/sound_manager.h"
#include "support/test_scene.h"

namespace wl::test {

// A figure of two parts: the torso "spine2a" (no hinge) and the arm "Hand_r" hinged to it, each with
// a bone overlay. `enemy` is spliced into the root's Enemy component ("\"hang\": true" and so on).
inline std::string twoPartFigure(const std::string& enemy = "\"noStatic\": true",
                                 const std::string& armName = "Hand_r") {
    return R"({ "name": "Fig", "components": [ { "type": "Enemy")" + (enemy.empty() ? "" : ", " + enemy) +
           R"( } ],
  "children": [
    { "name": "spine2a", "tag": "Enemy", "components": [
        { "type": "RigidBody", "mass": 2 }, { "type": "BoxCollider", "size": [0.4, 0.6] },
        { "type": "Sprite", "color": [0.2, 0.4, 0.6, 0.8] }, { "type": "Body", "_bone": "#spine2a/Bone" } ],
      "children": [ { "name": "Bone", "components": [ { "type": "Sprite" } ] } ] },
    { "name": ")" +
           armName + R"(", "tag": "Enemy", "position": [0, -0.7], "components": [
        { "type": "RigidBody", "mass": 1 }, { "type": "BoxCollider", "size": [0.2, 0.7] },
        { "type": "Sprite", "color": [0.1, 0.5, 0.7, 1] },
        { "type": "HingeJoint", "connectedBody": "#spine2a:RigidBody", "anchor": [0, 0.35], "useLimits": true,
          "limits": [-30, 60] },
        { "type": "Body", "_bone": "#)" +
           armName + R"(/Bone" } ],
      "children": [ { "name": "Bone", "components": [ { "type": "Sprite" } ] } ] }
  ] })";
}

class RagdollTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TypeRegistry& types = ts.services.types;
        registerPhysicsTypes(types);
        registerRenderTypes(types);
        registerUiTypes(types);
        registerAudioTypes(types);
        registerRunTypes(types);
        registerRagdollTypes(types);
        loader = std::make_unique<ContentLoader>(ts.services, WRECKLINE_SOURCE_DATA);
        ts.services.spawner = loader.get();
        blood = parse(R"({ "name": "Blood" })", "blood");
        dust = parse(R"({ "name": "Dust" })", "dust");
        fire = parse(R"({ "name": "StickFire" })", "fire");
    }
    void TearDown() override { ts.services.spawner = nullptr; }

    TemplateRef parse(const std::string& text, const std::string& name) {
        std::string err;
        auto data = loader->parseTemplate(text, name + ".json", err);
        EXPECT_EQ(err, "") << name;
        return TemplateRef{"templates/test/" + name, data};
    }

    // The level scene's managers, before any figure: game manager and controller on one object,
    // effect and sound managers on another. `curLevel` and `curTransport` weight the scores.
    void managers(int curLevel = 0, int curTransport = 0, bool onBlood = true, bool mainMenu = false,
                  bool withBlood = true) {
        SceneObject* g = ts.scene->createDetached("GameManager");
        gc = g->add<GameController>();
        gc->onBlood = onBlood;
        gm = g->add<IGameManager>();
        gm->isMainMenu = mainMenu;
        ts.scene->attach(g);
        gm->curLevel = curLevel;
        gm->curTransport = curTransport;
        SceneObject* m = ts.scene->createDetached("Managers");
        em = m->add<EffectManager>();
        if (withBlood) em->_blood = blood;
        em->_dust = dust;
        em->_stickFire = fire;
        sm = m->add<SoundManager>();
        sm->_audioCry = {ClipRef{"cry1"}, ClipRef{"cry2"}};
        ts.scene->attach(m);
    }

    SceneObject* spawnFigure(const std::string& text, Vec3 at = {0, 5, 0}) {
        TemplateRef t = parse(text, "figure" + std::to_string(++figures_));
        SceneObject* root = ts.scene->spawn(t, at);
        EXPECT_TRUE(root);
        return root;
    }
    // A figure, then one frame so its parts have started.
    Enemy* figure(const std::string& enemy = "\"noStatic\": true", const std::string& armName = "Hand_r") {
        root = spawnFigure(twoPartFigure(enemy, armName));
        ts.frame();
        torso = root->findChild("spine2a")->get<Body>();
        arm = root->findChild(armName)->get<Body>();
        return root->get<Enemy>();
    }

    // A runner: the root has its own body and capsule and an animation; frozen in place.
    SceneObject* runner(Vec3 at) {
        std::string text = twoPartFigure("\"anim\": true");
        text.insert(text.find("{ \"type\": \"Enemy\""),
                    R"({ "type": "RigidBody", "mass": 3 }, { "type": "CapsuleCollider", "size": [0.6, 3] }, )"
                    R"({ "type": "Animator" }, )");
        return spawnFigure(text, at);
    }

    // A thing to touch, tagged `tag`, on `layer`; far from everything unless placed.
    SceneObject* thing(const std::string& tag, int layer = 0, bool trigger = false,
                       std::optional<Vec2> at = std::nullopt, Vec2 size = {1, 1}) {
        SceneObject* o = ts.scene->createObject("Thing" + std::to_string(++things_));
        o->setTag(tag);
        o->setLayer(layer);
        o->setPosition(Vec3{at ? *at : Vec2{50.0f + float(things_) * 5, 50}, 0});
        auto* c = o->add<BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        return o;
    }

    // Frames of `dt` until `seconds` of game time have passed (slow motion stretches them).
    void runGame(float seconds, float dt = 1.0f / 60.0f) {
        const double end = ts.services.time.time + seconds;
        for (int i = 0; i < 100000 && ts.services.time.time < end; ++i) ts.frame(dt);
    }

    // A contact as the physics layer reports it to `part`: the other side, the velocity at impact,
    // the part's mass and (unless `withPoint` is false) one point at `point` with `normal`.
    static Contact contact(Body& part, SceneObject& other, Vec2 velocity, float mass, Vec2 point = {1, 2},
                           Vec2 normal = {0, 1}, bool withPoint = true) {
        Contact c;
        c.collider = part.object().get<Collider>();
        c.body = part.object().get<RigidBody>();
        c.otherCollider = other.get<Collider>();
        c.otherObject = &other;
        c.impactVelocity = velocity;
        c.relativeVelocity = -velocity;
        c.mass = mass;
        if (withPoint) c.points.push(ContactPoint{point, normal, 0});
        return c;
    }

    // Top-level objects with this name (spawned effects).
    std::vector<SceneObject*> named(const std::string& name) const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : ts.scene->roots())
            if (o->name() == name && !o->removing()) out.push_back(o);
        return out;
    }

    TestScene ts;
    std::unique_ptr<ContentLoader> loader;
    TemplateRef blood, dust, fire;
    IGameManager* gm = nullptr;
    GameController* gc = nullptr;
    EffectManager* em = nullptr;
    SoundManager* sm = nullptr;
    SceneObject* root = nullptr;
    Body* torso = nullptr;
    Body* arm = nullptr;

  private:
    int figures_ = 0, things_ = 0;
};

}  // namespace wl::test
