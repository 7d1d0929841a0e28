/*
 * Builds physics scenes for tests and records the contact and trigger callbacks a component
 * receives. The builders create an object detached, give it position, body and collider, and
 * attach it last, so it enters the scene fully set up. The recorder sits on an object beside its
 * collider, stamps each callback with the world's step count, and fails the test when begin, stay
 * and end come out of order.
 */
#pragma once
// Small builders for physics tests: a scene stepped at 50 Hz, one physics step per frame.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "support/test_scene.h"

namespace wl::test {

struct PhysicsScene : TestScene {
    static constexpr float kStep = 0.02f;
    PhysicsScene() { services.time.fixedDeltaTime = kStep; }
    PhysicsWorld& world() { return scene->module<PhysicsWorld>(); }
    void steps(int n) { frames(n, kStep); }
    // The added half rounds to the nearest step: 0.5 s gives 25.5, cut to 25. A bare cast could
    // lose a step when the float quotient lands just under a whole number.
    void seconds(float s) { steps(int(s / kStep + 0.5f)); }

    // A static box of `size` centred at `pos` (ground, walls).
    SceneObject* ground(Vec2 pos = {0, -0.5f}, Vec2 size = {100, 1}, const char* name = "Ground") {
        // No RigidBody is added, which makes it static. The defaults put the top face at y = 0:
        // centre -0.5 plus half of height 1.
        SceneObject* g = scene->createDetached(name);
        g->setLocalPosition({pos.x, pos.y});
        g->add<BoxCollider>()->setSize(size);
        scene->attach(g);
        return g;
    }
    // The position is local, so under a parent it counts from that parent.
    SceneObject* box(Vec2 pos, Vec2 size = {1, 1}, float mass = 1, const char* name = "Box",
                     SceneObject* parent = nullptr) {
        SceneObject* o = scene->createDetached(name);
        o->setLocalPosition({pos.x, pos.y});
        auto* rb = o->add<RigidBody>();
        rb->setMass(mass);
        o->add<BoxCollider>()->setSize(size);
        scene->attach(o, parent);
        return o;
    }
    SceneObject* ball(Vec2 pos, float radius = 0.5f, const char* name = "Ball") {
        SceneObject* o = scene->createDetached(name);
        o->setLocalPosition({pos.x, pos.y});
        o->add<RigidBody>();
        o->add<CircleCollider>()->setRadius(radius);
        scene->attach(o);
        return o;
    }
};

// Checks the order of events as they come (begin once, stay only between begin and end, end only
// after begin) and keeps a log of them, per other collider.
struct EventRecorder : Component {
    WL_COMPONENT(EventRecorder)
    struct Entry {
        std::string kind;
        std::string other;
        uint64_t step;
    };
    std::vector<Entry> log;
    std::map<std::pair<const Collider*, const Collider*>, bool>
        inside;  // (mine, other); triggers: (null, other)
    std::vector<Contact> begins;
    // Set to false for a recorder that takes only begins: with no end delivered, the pair stays
    // marked as inside and a second begin would fail.
    bool failOnOrder = true;

    uint64_t step() const { return scene().module<PhysicsWorld>().stepCount(); }
    void note(const char* kind, const Collider* mine, const Collider* other, bool isBegin, bool isEnd) {
        // A pair not seen before is inserted as false, so a first begin passes and a first stay or
        // end is flagged.
        bool& in = inside[{mine, other}];
        if (failOnOrder) {
            if (isBegin && in)
                ADD_FAILURE() << object().name() << ": begin twice with " << other->object().name();
            if (!isBegin && !in)
                ADD_FAILURE() << object().name() << ": " << kind << " without begin from "
                              << other->object().name();
        }
        if (isBegin) in = true;
        if (isEnd) in = false;
        // The name is copied, so the entry stays readable after the other object is removed.
        log.push_back({kind, other->object().name(), step()});
    }
    void onContactBegin(const Contact& c) override {
        begins.push_back(c);
        note("begin", c.collider, c.otherCollider, true, false);
    }
    void onContactStay(const Contact& c) override { note("stay", c.collider, c.otherCollider, false, false); }
    void onContactEnd(const Contact& c) override { note("end", c.collider, c.otherCollider, false, true); }
    void onTriggerBegin(Collider& o) override { note("tbegin", nullptr, &o, true, false); }
    void onTriggerStay(Collider& o) override { note("tstay", nullptr, &o, false, false); }
    void onTriggerEnd(Collider& o) override { note("tend", nullptr, &o, false, true); }
    int count(const std::string& kind) const {
        int n = 0;
        for (auto& e : log) n += e.kind == kind;
        return n;
    }
};

}  // namespace wl::test
