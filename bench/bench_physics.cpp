// Ragdoll-like chains (10 boxes joined by 9 limited hinges) dropped on the ground, stepped at
// 0.02 s: through our physics layer (scene, objects, components, events) and built straight on
// Box2D with the same shapes, masses and joints. Each iteration builds the world untimed and then
// times 150 steps (3 s of game time: the fall, the landing and the pile settling).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace {

using namespace wl;

constexpr int kLinks = 10;
constexpr int kSteps = 150;
constexpr float kStep = 0.02f;
constexpr float kLinkW = 0.6f, kLinkH = 0.25f, kLinkMass = 1.0f;
constexpr float kLimit = 40;  // degrees either way

// Places chain i on a grid ten wide, rows 3 apart. Chain 23 takes column 3 of row 2 and starts at
// x = 3 * 8 - 40 = -16, y = 4 + 2 * 3 = 10. A chain is 10 * 0.6 = 6 long, so the spacing of 8
// leaves a gap of 2 to its neighbour.
Vec2 chainStart(int i) {
    return {float(i % 10) * 8.0f - 40.0f, 4.0f + float(i / 10) * 3.0f};
}

// A part that hears every contact, as the game's body parts do.
struct Listener : Component {
    WL_COMPONENT(Listener)
    int* hits = nullptr;
    void onContactBegin(const Contact& c) override { *hits += c.points.empty() ? 0 : 1; }
    void onContactStay(const Contact&) override { ++*hits; }
};

// Builds each figure detached and attaches its root last, when the links, hinges and listeners are
// all in place. The ground box is 1 high and centred at -0.5, so its top lies at y = 0.
void buildOurs(Scene& scene, int n, bool listen, int* hits) {
    SceneObject* ground = scene.createDetached("Ground");
    ground->setLocalPosition({0, -0.5f});
    ground->add<BoxCollider>()->setSize({200, 1});
    scene.attach(ground);
    for (int c = 0; c < n; ++c) {
        SceneObject* root = scene.createDetached("Figure");
        Vec2 s = chainStart(c);
        RigidBody* prev = nullptr;
        for (int i = 0; i < kLinks; ++i) {
            SceneObject* part = scene.createDetached("Part");
            part->setParent(root, false);
            part->setLocalPosition({s.x + (float(i) + 0.5f) * kLinkW, s.y});
            auto* rb = part->add<RigidBody>();
            rb->setMass(kLinkMass);
            part->add<BoxCollider>()->setSize({kLinkW, kLinkH});
            if (prev) {
                auto* h = part->add<HingeJoint>();
                // The hinge sits on the edge shared with the previous link: link 1 is centred at
                // 0.9 from the start, so its left end is at 0.6, where link 0 ends.
                h->setAnchor({-kLinkW / 2, 0});
                h->setConnectedBody(prev);
                h->setUseLimits(true);
                h->setLimits({-kLimit, kLimit});
            }
            if (listen) part->add<Listener>()->hits = hits;
            prev = rb;
        }
        scene.attach(root);
    }
}

void runOurs(benchmark::State& state, bool listen) {
    const int n = int(state.range(0));
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto services = std::make_unique<Services>();
        // Frame and physics step have the same length so that one frame matches one Step call in
        // runRaw.
        services->time.fixedDeltaTime = kStep;
        services->time.deltaTime = kStep;
        auto scene = std::make_unique<Scene>(*services, 2, "bench");
        buildOurs(*scene, n, listen, &hits);
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) scene->frame(1);
        state.PauseTiming();
        benchmark::DoNotOptimize(scene->module<PhysicsWorld>().bodyCount());
        // The scene was built on a reference to the services, so it goes first.
        scene.reset();
        services.reset();
        state.ResumeTiming();
    }
    // Items are steps, whatever n is, so the reported rate reads as steps per second.
    state.SetItemsProcessed(state.iterations() * kSteps);
    state.counters["bodies"] = double(n * kLinks);
    benchmark::DoNotOptimize(hits);
}

// Friction and damping are written out here while buildOurs leaves them to the physics layer, so
// the comparison holds only as long as these numbers equal the layer's defaults.
void buildRaw(b2World& world, int n) {
    b2BodyDef gd;
    gd.position.Set(0, -0.5f);
    b2Body* ground = world.CreateBody(&gd);
    b2PolygonShape gs;
    // SetAsBox takes half extents: this is the same 200 by 1 ground.
    gs.SetAsBox(100, 0.5f);
    b2FixtureDef gf;
    gf.shape = &gs;
    gf.friction = 0.4f;
    ground->CreateFixture(&gf);
    b2PolygonShape box;
    box.SetAsBox(kLinkW / 2, kLinkH / 2);
    for (int c = 0; c < n; ++c) {
        Vec2 s = chainStart(c);
        b2Body* prev = nullptr;
        for (int i = 0; i < kLinks; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(s.x + (float(i) + 0.5f) * kLinkW, s.y);
            bd.angularDamping = 0.05f;
            b2Body* b = world.CreateBody(&bd);
            b2FixtureDef fd;
            fd.shape = &box;
            // Box2D derives mass from area: 1 / (0.6 * 0.25) is about 6.67, which gives each link
            // a mass of 1.
            fd.density = kLinkMass / (kLinkW * kLinkH);
            fd.friction = 0.4f;
            b->CreateFixture(&fd);
            if (prev) {
                b2RevoluteJointDef jd;
                // Initialize takes a world point and reads the bodies' current poses, so both must
                // already be in place. Hinged neighbours don't collide, as collideConnected is
                // false by default.
                jd.Initialize(prev, b, b2Vec2(bd.position.x - kLinkW / 2, s.y));
                jd.enableLimit = true;
                // Box2D wants radians: 40 degrees is about 0.698.
                jd.lowerAngle = -kLimit * b2_pi / 180;
                jd.upperAngle = kLimit * b2_pi / 180;
                world.CreateJoint(&jd);
            }
            prev = b;
        }
    }
}

void runRaw(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
        buildRaw(*world, n);
        state.ResumeTiming();
        // Gravity and the 8 velocity and 3 position iterations must match the layer's settings, or
        // the two sides solve different work.
        for (int s = 0; s < kSteps; ++s) world->Step(kStep, 8, 3);
        state.PauseTiming();
        benchmark::DoNotOptimize(world->GetBodyCount());
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
    state.counters["bodies"] = double(n * kLinks);
}

void registerAll() {
    for (int n : {1, 10, 50, 100}) {
        // The lambda fixes the listen flag; comparing this row with OursListening at the same n
        // shows what hearing contacts costs.
        benchmark::RegisterBenchmark("Ragdolls/Ours", [](benchmark::State& s) { runOurs(s, false); })
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Ragdolls/Box2D", runRaw)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Ragdolls/OursListening", [](benchmark::State& s) { runOurs(s, true); })
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv, so whatever is left is a mistake and ends
    // the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
