#pragma once
// A crowd of real stick figures (the shipped template, with their damage components) in the real
// level scene, dropped onto the terrain of level 0 and into each other; and the same bodies and
// joints copied straight into a bare Box2D world, to see what our engine and game code cost on top.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_filter.h"
#include "game/game_app.h"
#include "ragdoll/enemy.h"
#include "run/pref_keys.h"

namespace bench {

struct Crowd {
    std::unique_ptr<wl::GameApp> app;
    std::vector<wl::SceneObject*> figures;
    std::string error;
};

// Height of the ground at x: the highest outline segment of every "Concrete" mesh that spans x.
inline float groundAt(wl::Scene& scene, float x) {
    float best = -1e9f;
    for (auto* o : scene.findAllWithTag("Concrete")) {
        auto* mesh = o->get<wl::MeshFilter>();
        if (!mesh || mesh->vertices.size() < 2) continue;
        const auto& v = mesh->vertices;
        for (size_t i = 0; i < v.size(); ++i) {
            wl::Vec2 a = o->transformPoint(v[i].xy()), b = o->transformPoint(v[(i + 1) % v.size()].xy());
            if ((a.x - x) * (b.x - x) > 0 || a.x == b.x) continue;
            float t = (x - a.x) / (b.x - a.x);
            best = std::max(best, a.y + (b.y - a.y) * t);
        }
    }
    return best;
}

// The game showing level 0 with vehicle 0, its log silenced (its lines would land in the middle of
// the benchmark table and its JSON). Empty on success, else what failed.
inline std::string startLevelZero(std::unique_ptr<wl::GameApp>& app, float fixedStep) {
    wl::GameOptions o;
    o.memoryPrefs = true;
    app = std::make_unique<wl::GameApp>(o);
    app->services().log.setEnabled(false);
    app->services().prefs->set(wl::keys::curLevel, 0);
    app->services().prefs->set(wl::keys::curPlayer, 0);
    std::string error = app->start(2);
    if (!error.empty()) return error;
    // Two frames: the terrain's collider is built in the frame after the level appears.
    app->frame({.dt = fixedStep});
    app->frame({.dt = fixedStep});
    return {};
}

// A wide flat slab of ground (tagged and layered as the level's ground) whose top is at `top`.
inline void addSlab(wl::Scene& scene, float centreX, float top, float width) {
    wl::SceneObject* slab = scene.createObject("Slab");
    slab->setTag("Concrete");
    slab->setLayer(11);
    slab->setLocalPosition({centreX, top - 5, 0});
    slab->add<wl::BoxCollider>()->setSize({width, 10});
}

// `flat`: a wide flat slab of ground far from the level, for settling tests. `apart` (flat ground
// only): one row with room between the figures, so that each lands on the ground and none on another.
inline Crowd makeCrowd(int n, bool flat, float fixedStep = 0.02f, bool apart = false) {
    Crowd c;
    c.error = startLevelZero(c.app, fixedStep);
    if (!c.error.empty()) return c;
    wl::Scene& scene = *c.app->scene();
    std::string err;
    auto t = c.app->content().loadTemplate("templates/figures/stickman", err);
    if (!t) {
        c.error = err;
        return c;
    }
    float x0 = 30, ground = 0;
    apart = apart && flat;
    // Lying down a figure is 3.65 long: 6 units apart none reaches the next.
    const float spacing = apart ? 6.0f : 1.6f;
    if (flat) {
        x0 = -5000;
        ground = -500;
        addSlab(scene, x0 + float(n) * spacing / 2, ground, std::max(400.0f, float(n) * spacing + 100));
    }
    // At most four staggered rows, so the crowd lands on itself but no figure falls fast enough to
    // lose limbs: the bare world then holds the same bodies as ours for the whole run.
    const int perRow = apart ? n : std::max(10, (n + 3) / 4);
    for (int i = 0; i < n; ++i) {
        const int row = i / perRow;
        float x = x0 + float(i % perRow) * spacing + (row % 2 ? 0.8f : 0.0f);
        float base = flat ? ground : groundAt(scene, x);
        float y = base + 2.2f + float(row) * 2.4f;
        wl::SceneObject* f = scene.spawn(wl::TemplateRef{"templates/figures/stickman", t}, wl::Vec3{x, y, 0}, 0.0f);
        if (!f) {
            c.error = "cannot spawn a figure";
            return c;
        }
        if (auto* e = f->get<wl::Enemy>()) {
            e->WakeUpEnemy(false);
            e->sleep = true;
        }
        c.figures.push_back(f);
    }
    c.app->services().time.fixedDeltaTime = fixedStep;
    // One step so that every body stands where its object was spawned before anyone copies the world.
    c.app->frame({.dt = fixedStep});
    return c;
}

struct Props {
    std::unique_ptr<wl::GameApp> app;
    std::vector<wl::SceneObject*> boxes;
    std::string error;
};

// N loose boxes (0.5 x 0.5, mass 0.25, the default material) in columns of ten spread evenly over
// level 0's terrain from x = -25 to 495, as props a level might hold. Spread: the boxes of a column a
// box and a half apart, so that none touches another until they land; `overlap`: half a box apart,
// each pressed into its neighbours from the start (as a careless level would place them), for Box2D
// to push apart.
inline Props makeProps(int n, bool overlap, float fixedStep = 0.02f) {
    Props p;
    p.error = startLevelZero(p.app, fixedStep);
    if (!p.error.empty()) return p;
    wl::Scene& scene = *p.app->scene();
    constexpr int kPerColumn = 10;
    constexpr float kSize = 0.5f, kFirst = -25, kLast = 495;
    const int columns = (n + kPerColumn - 1) / kPerColumn;
    const float dx = (kLast - kFirst) / float(std::max(1, columns - 1));
    const float dy = overlap ? kSize / 2 : kSize * 1.5f;
    p.boxes.reserve(size_t(n));
    for (int col = 0, i = 0; col < columns; ++col) {
        const float x = kFirst + float(col) * dx;
        const float base = groundAt(scene, x) + kSize;
        for (int row = 0; row < kPerColumn && i < n; ++row, ++i) {
            wl::SceneObject* b = scene.createObject("Box");
            b->setLocalPosition({x, base + float(row) * dy, 0});
            b->add<wl::RigidBody>()->setMass(kSize * kSize);
            b->add<wl::BoxCollider>()->setSize({kSize, kSize});
            p.boxes.push_back(b);
        }
    }
    p.app->services().time.fixedDeltaTime = fixedStep;
    p.app->frame({.dt = fixedStep});
    return p;
}

// Which pairs collide in the bare world: the same layer matrix and ignored pairs as ours (a game on
// bare Box2D would need the same rules), read through each fixture's collider.
struct SameFilter : b2ContactFilter {
    wl::PhysicsWorld* ours = nullptr;
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        auto* a = reinterpret_cast<wl::Collider*>(fa->GetUserData().pointer);
        auto* b = reinterpret_cast<wl::Collider*>(fb->GetUserData().pointer);
        if (!a || !b) return true;
        if (!ours->layersCollide(a->object().layer(), b->object().layer())) return false;
        return !ours->isIgnoring(a, b);
    }
};

struct BareWorld {
    std::unique_ptr<b2World> world;
    std::unique_ptr<SameFilter> filter;
};

// Box2D keeps its bodies, fixtures and joints newest first; walking a list backwards gives creation
// order, so the copy is made in the order the original was (same solver order to start from).
template <class T, class Next>
std::vector<T*> oldestFirst(T* head, Next next) {
    std::vector<T*> v;
    for (T* x = head; x; x = next(x)) v.push_back(x);
    std::reverse(v.begin(), v.end());
    return v;
}

// A bare Box2D world with the same bodies, fixtures and joints as ours, at this moment: no events, no
// objects to write poses to, no game code. A step of zero length finds the touching pairs, as our
// world already has, so the first timed step does not pay for building every contact at once.
// `swept`: Box2D's swept (continuous) pass on every step, its default; ours turns it on only on steps
// where something moves fast, so the setting ours has at the moment of copying says nothing.
inline BareWorld cloneWorld(wl::PhysicsWorld& ours, bool swept = true) {
    b2World& src = ours.b2world();
    auto dst = std::make_unique<b2World>(src.GetGravity());
    std::unordered_map<b2Body*, b2Body*> map;
    auto find = [&](b2Body* b) -> b2Body* {
        auto it = map.find(b);
        return it == map.end() ? nullptr : it->second;
    };
    for (b2Body* b : oldestFirst(src.GetBodyList(), [](b2Body* x) { return x->GetNext(); })) {
        b2BodyDef d;
        d.type = b->GetType();
        d.position = b->GetPosition();
        d.angle = b->GetAngle();
        d.linearVelocity = b->GetLinearVelocity();
        d.angularVelocity = b->GetAngularVelocity();
        d.linearDamping = b->GetLinearDamping();
        d.angularDamping = b->GetAngularDamping();
        d.allowSleep = b->IsSleepingAllowed();
        d.awake = b->IsAwake();
        d.fixedRotation = b->IsFixedRotation();
        d.bullet = b->IsBullet();
        d.enabled = b->IsEnabled();
        d.gravityScale = b->GetGravityScale();
        b2Body* nb = dst->CreateBody(&d);
        for (b2Fixture* f : oldestFirst(b->GetFixtureList(), [](b2Fixture* x) { return x->GetNext(); })) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            fd.userData = f->GetUserData();
            nb->CreateFixture(&fd);
        }
        b2MassData md;
        b->GetMassData(&md);
        if (d.type == b2_dynamicBody) nb->SetMassData(&md);
        map.emplace(b, nb);
    }
    for (b2Joint* j : oldestFirst(src.GetJointList(), [](b2Joint* x) { return x->GetNext(); })) {
        b2Body* a = find(j->GetBodyA());
        b2Body* b = find(j->GetBodyB());
        if (!a || !b) continue;
        switch (j->GetType()) {
            case e_revoluteJoint: {
                auto* r = static_cast<b2RevoluteJoint*>(j);
                b2RevoluteJointDef d;
                d.bodyA = a;
                d.bodyB = b;
                d.localAnchorA = r->GetLocalAnchorA();
                d.localAnchorB = r->GetLocalAnchorB();
                d.referenceAngle = r->GetReferenceAngle();
                d.enableLimit = r->IsLimitEnabled();
                d.lowerAngle = r->GetLowerLimit();
                d.upperAngle = r->GetUpperLimit();
                d.enableMotor = r->IsMotorEnabled();
                d.motorSpeed = r->GetMotorSpeed();
                d.maxMotorTorque = r->GetMaxMotorTorque();
                d.collideConnected = r->GetCollideConnected();
                dst->CreateJoint(&d);
                break;
            }
            case e_weldJoint: {
                auto* w = static_cast<b2WeldJoint*>(j);
                b2WeldJointDef d;
                d.bodyA = a;
                d.bodyB = b;
                d.localAnchorA = w->GetLocalAnchorA();
                d.localAnchorB = w->GetLocalAnchorB();
                d.referenceAngle = w->GetReferenceAngle();
                d.stiffness = w->GetStiffness();
                d.damping = w->GetDamping();
                d.collideConnected = w->GetCollideConnected();
                dst->CreateJoint(&d);
                break;
            }
            case e_wheelJoint: {
                auto* w = static_cast<b2WheelJoint*>(j);
                b2WheelJointDef d;
                d.bodyA = a;
                d.bodyB = b;
                d.localAnchorA = w->GetLocalAnchorA();
                d.localAnchorB = w->GetLocalAnchorB();
                d.localAxisA = w->GetLocalAxisA();
                d.enableMotor = w->IsMotorEnabled();
                d.motorSpeed = w->GetMotorSpeed();
                d.maxMotorTorque = w->GetMaxMotorTorque();
                d.stiffness = w->GetStiffness();
                d.damping = w->GetDamping();
                d.collideConnected = w->GetCollideConnected();
                dst->CreateJoint(&d);
                break;
            }
            case e_distanceJoint: {
                auto* w = static_cast<b2DistanceJoint*>(j);
                b2DistanceJointDef d;
                d.bodyA = a;
                d.bodyB = b;
                d.localAnchorA = w->GetLocalAnchorA();
                d.localAnchorB = w->GetLocalAnchorB();
                d.length = w->GetLength();
                d.minLength = w->GetMinLength();
                d.maxLength = w->GetMaxLength();
                d.stiffness = w->GetStiffness();
                d.damping = w->GetDamping();
                d.collideConnected = w->GetCollideConnected();
                dst->CreateJoint(&d);
                break;
            }
            case e_prismaticJoint: {
                auto* w = static_cast<b2PrismaticJoint*>(j);
                b2PrismaticJointDef d;
                d.bodyA = a;
                d.bodyB = b;
                d.localAnchorA = w->GetLocalAnchorA();
                d.localAnchorB = w->GetLocalAnchorB();
                d.localAxisA = w->GetLocalAxisA();
                d.referenceAngle = w->GetReferenceAngle();
                d.enableLimit = w->IsLimitEnabled();
                d.lowerTranslation = w->GetLowerLimit();
                d.upperTranslation = w->GetUpperLimit();
                d.enableMotor = w->IsMotorEnabled();
                d.motorSpeed = w->GetMotorSpeed();
                d.maxMotorForce = w->GetMaxMotorForce();
                d.collideConnected = w->GetCollideConnected();
                dst->CreateJoint(&d);
                break;
            }
            default: break;
        }
    }
    BareWorld out;
    out.filter = std::make_unique<SameFilter>();
    out.filter->ours = &ours;
    dst->SetContactFilter(out.filter.get());
    dst->SetAllowSleeping(src.GetAllowSleeping());
    dst->SetContinuousPhysics(swept);
    dst->Step(0, ours.settings().velocityIterations, ours.settings().positionIterations);
    out.world = std::move(dst);
    return out;
}

inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(p * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace bench
