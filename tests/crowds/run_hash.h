#pragma once
// Runs that end in one number: the world's hash (support/world_hash.h), with its body and contact
// counts. Built into the tests on our Box2D and into
// run_hash_system on the system's, so that the two builds can be compared run for run.
//   crowd: stick figures dropped onto level 0 and into each other through the whole game, every
//          third figure's limbs swept (bullets);
//   pegs:  bullets fired through a field of static pegs in a closed box, in a bare Box2D world: they
//          bounce off one peg and meet the next within the same step, so the swept pass finds
//          several impacts a step and meets contacts that the step itself created.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "bench/crowd.h"
#include "support/world_hash.h"

namespace wltest {

struct RunHash {
    uint64_t hash = 0;
    int bodies = 0;
    int contacts = 0;
    int sweptSteps = 0;  // steps on which Box2D's swept pass ran
    std::string error;
};

inline void hashWorld(const b2World& world, RunHash& r) {
    r.hash = wl::test::worldHash(world);
    r.bodies = world.GetBodyCount();
    r.contacts = world.GetContactCount();
}

inline RunHash runCrowdHash(int figures, int frames) {
    constexpr float kStep = 0.02f;
    RunHash r;
    bench::Crowd c = bench::makeCrowd(figures, false, kStep);
    if (!c.error.empty()) {
        r.error = c.error;
        return r;
    }
    for (size_t i = 0; i < c.figures.size(); i += 3)
        for (auto* rb : c.figures[i]->getAllInChildren<wl::RigidBody>()) rb->setContinuous(true);
    b2World& world = c.app->scene()->module<wl::PhysicsWorld>().b2world();
    for (int f = 0; f < frames; ++f) {
        c.app->frame({.dt = kStep});
        if (world.GetContinuousPhysics()) ++r.sweptSteps;
    }
    hashWorld(world, r);
    return r;
}

inline RunHash runPegsHash(int bullets, int steps) {
    RunHash r;
    b2World world(b2Vec2(0, -10));
    b2BodyDef sd;
    b2Body* walls = world.CreateBody(&sd);
    b2PolygonShape wall;
    const float half = 10;
    wall.SetAsBox(half, 0.05f, b2Vec2(0, -half), 0);
    walls->CreateFixture(&wall, 0);
    wall.SetAsBox(half, 0.05f, b2Vec2(0, half), 0);
    walls->CreateFixture(&wall, 0);
    wall.SetAsBox(0.05f, half, b2Vec2(-half, 0), 0);
    walls->CreateFixture(&wall, 0);
    wall.SetAsBox(0.05f, half, b2Vec2(half, 0), 0);
    walls->CreateFixture(&wall, 0);
    b2CircleShape peg;
    peg.m_radius = 0.15f;
    for (int y = -6; y <= 6; y += 2)
        for (int x = -6; x <= 6; x += 2) {
            b2BodyDef pd;
            pd.position.Set(float(x) + (y % 4 ? 1.0f : 0.0f), float(y));
            world.CreateBody(&pd)->CreateFixture(&peg, 0);
        }
    uint32_t seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    b2CircleShape ball;
    ball.m_radius = 0.08f;
    b2PolygonShape chip;
    chip.SetAsBox(0.1f, 0.04f);
    for (int i = 0; i < bullets; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.bullet = i % 4 != 3;  // and a few ordinary bodies among them
        bd.position.Set(-9 + 18 * rnd(), -9 + 18 * rnd());
        const float a = 2 * b2_pi * rnd(), speed = 60 + 60 * rnd();
        bd.linearVelocity.Set(std::cos(a) * speed, std::sin(a) * speed);
        bd.angularVelocity = 20 * (rnd() - 0.5f);
        b2FixtureDef fd;
        fd.shape = i % 2 ? static_cast<b2Shape*>(&chip) : &ball;
        fd.density = 1;
        fd.friction = 0.1f;
        fd.restitution = 0.9f;
        world.CreateBody(&bd)->CreateFixture(&fd);
    }
    for (int s = 0; s < steps; ++s) {
        world.Step(1.0f / 60, 8, 3);
        ++r.sweptSteps;
    }
    hashWorld(world, r);
    return r;
}

inline std::string describe(const RunHash& r) {
    return std::to_string(r.hash) + " " + std::to_string(r.bodies) + " " + std::to_string(r.contacts) + " " +
           std::to_string(r.sweptSteps);
}

}  // namespace wltest
