// The 100-figure crowd on flat ground stepped at 0.02 s and at the slow-motion step of 0.006 s, and how
// many game seconds pass until every body of the crowd sleeps once it has landed.
//
// Step/20 and Step/6 run the same 6 s of game time (the fall, the landing, the pile coming to rest):
// 300 steps of 0.02 s against 1000 of 0.006 s, one step a frame as slow motion runs. The counter
// `step_ms` is the mean cost of one step (one frame), so the two compare the same events.
#include <benchmark/benchmark.h>

#include <unordered_set>

#include "bench/crowd.h"
#include "engine/physics/collider.h"
#include "run/i_game_manager.h"
#include "run/transport_manager.h"

namespace {

constexpr double kGameSeconds = 6;

void Step(benchmark::State& state, int ms) {
    const float step = float(ms) / 1000.0f;
    const int steps = int(kGameSeconds / double(step) + 0.5);
    double wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::Crowd c = bench::makeCrowd(100, true, step);
        if (!c.error.empty()) {
            state.SkipWithError(c.error.c_str());
            break;
        }
        // Slow motion runs the game at a lower time scale with a shorter step: one step a frame.
        auto& t = c.app->services().time;
        t.timeScale = step / 0.02f;
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i) c.app->frame({.dt = 0.02f});
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        c.app.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * steps);
    if (state.iterations() > 0) state.counters["step_ms"] = wall / double(state.iterations() * steps);
}

bool isCrowd(b2Body* b, const std::unordered_set<wl::SceneObject*>& figures) {
    auto* rb = reinterpret_cast<wl::RigidBody*>(b->GetUserData().pointer);
    if (!rb) return false;
    for (wl::SceneObject* o = &rb->object(); o; o = o->parent())
        if (figures.count(o)) return true;
    return false;
}

// Game seconds from the landing (the crowd has fallen and no body of it falls faster than 3 m/s any
// more) until every body of the crowd sleeps; -1 when they are still awake after a minute.
// `Settle/pile` drops the crowd in four staggered rows onto itself; `Settle/apart` drops the same
// figures in one row with room between them, each onto the ground alone.
// `awake_at_3s` and `moving_at_3s` count the crowd's bodies still awake, and still faster than
// 0.1 units/s, three seconds after the landing; `awake_elsewhere` counts the level's own bodies (the
// vehicle waiting at the start, props) still awake when the crowd sleeps.
void Settle(benchmark::State& state, bool apart) {
    double settle = -1, elsewhere = 0, awake3 = 0, moving3 = 0;
    for (auto _ : state) {
        bench::Crowd c = bench::makeCrowd(100, true, 0.02f, apart);
        if (!c.error.empty()) {
            state.SkipWithError(c.error.c_str());
            break;
        }
        auto& world = c.app->scene()->module<wl::PhysicsWorld>().b2world();
        const std::unordered_set<wl::SceneObject*> figures(c.figures.begin(), c.figures.end());
        std::vector<b2Body*> crowd;
        const int maxFrames = 50 * 60;
        int landed = -1;
        bool fell = false;
        settle = -1;
        awake3 = moving3 = -1;
        for (int f = 0; f < maxFrames; ++f) {
            c.app->frame({.dt = 0.02f});
            bool allAsleep = true, anyFalling = false;
            int awake = 0, moving = 0;
            // Parts torn off the figures are removed with their bodies: look at the live ones only.
            crowd.clear();
            for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
                if (b->GetType() == b2_dynamicBody && isCrowd(b, figures)) crowd.push_back(b);
            for (b2Body* b : crowd) {
                if (b->IsAwake()) allAsleep = false, ++awake;
                if (b->GetLinearVelocity().y < -3.0f) anyFalling = true;
                if (b->GetLinearVelocity().Length() > 0.1f) ++moving;
            }
            fell = fell || anyFalling;
            if (landed < 0 && fell && !anyFalling) landed = f;
            if (landed >= 0 && f - landed == 150) awake3 = awake, moving3 = moving;
            if (allAsleep && landed >= 0) {
                settle = double(f - landed) * 0.02;
                if (awake3 < 0) awake3 = moving3 = 0;
                elsewhere = 0;
                for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
                    elsewhere += b->GetType() != b2_staticBody && b->IsAwake();
                break;
            }
        }
    }
    state.counters["settle_s"] = settle;
    state.counters["awake_at_3s"] = awake3;
    state.counters["moving_at_3s"] = moving3;
    state.counters["awake_elsewhere"] = elsewhere;
}

// The level's car and rider driven at 25 units/s into a wall on flat ground: game seconds from the
// moment the car hits it until every body of the car and rider sleeps (-1: not within a minute), and
// how many are still awake 3 s after the hit (`awake_at_3s`). Parts that break off are kicked
// upwards as they let go, so the light ones fly for a while.
void Crash(benchmark::State& state) {
    double settle = -1, awake3 = -1;
    for (auto _ : state) {
        bench::Crowd c = bench::makeCrowd(0, true, 0.02f);
        if (!c.error.empty()) {
            state.SkipWithError(c.error.c_str());
            break;
        }
        wl::Scene& scene = *c.app->scene();
        auto* tm = scene.find<wl::TransportManager>();
        auto* gm = scene.find<wl::IGameManager>();
        wl::SceneObject* car = tm ? tm->curCar.get() : nullptr;
        if (!car || !gm) {
            state.SkipWithError("the level has no car");
            break;
        }
        gm->play = true;
        const float ground = -500, x0 = -5000;
        car->setPosition({x0, ground + 1.5f, car->position().z});
        wl::SceneObject* wall = scene.createObject("Wall");
        wall->setTag("Concrete");
        wall->setLayer(11);
        wall->setLocalPosition({x0 + 40, ground + 3, 0});
        wall->add<wl::BoxCollider>()->setSize({1, 6});
        c.app->frame({.dt = 0.02f});
        std::vector<wl::RigidBody*> bodies = car->getAllInChildren<wl::RigidBody>();
        for (wl::RigidBody* rb : bodies) rb->setVelocity({25, 0});
        auto& world = scene.module<wl::PhysicsWorld>().b2world();
        int hit = -1;
        settle = awake3 = -1;
        for (int f = 0; f < 50 * 65; ++f) {
            c.app->frame({.dt = 0.02f});
            bool allAsleep = true, any = false;
            int awake = 0;
            for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
                if (b->GetType() != b2_dynamicBody || b->GetPosition().x > -1000) continue;
                any = true;
                if (b->IsAwake()) allAsleep = false, ++awake;
            }
            if (hit >= 0 && f - hit == 150) awake3 = awake;
            if (hit < 0) {
                for (b2Contact* k = world.GetContactList(); k && hit < 0; k = k->GetNext()) {
                    if (!k->IsTouching()) continue;
                    auto* ca = reinterpret_cast<wl::Collider*>(k->GetFixtureA()->GetUserData().pointer);
                    auto* cb = reinterpret_cast<wl::Collider*>(k->GetFixtureB()->GetUserData().pointer);
                    if ((ca && &ca->object() == wall) || (cb && &cb->object() == wall)) hit = f;
                }
            }
            if (hit >= 0 && any && allAsleep) {
                settle = double(f - hit) * 0.02;
                if (awake3 < 0) awake3 = 0;
                break;
            }
        }
    }
    state.counters["settle_s"] = settle;
    state.counters["awake_at_3s"] = awake3;
}

}  // namespace

BENCHMARK_CAPTURE(Step, 20, 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Step, 6, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Settle, pile, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Settle, apart, true)->Unit(benchmark::kMillisecond);
BENCHMARK(Crash)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
