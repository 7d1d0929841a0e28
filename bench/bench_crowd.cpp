// N stick figures dropped onto level 0's terrain and into each other: the per-frame cost of our engine
// and game (physics steps, frame hooks, routines) over 10 s of game time, and the same bodies and
// joints stepped in a bare Box2D world. Frames run at 50 per second so each frame is one physics step.
//
// The two worlds start from the same poses but part ways within a second (a pile of ragdolls is
// chaotic, and the game code tears and knocks), so their costs differ by what the piles happen to do
// as well as by our code. Crowd therefore also reports, from Box2D's own step timer, how much of each
// of our frames is Box2D's step: `box2d_ms` and `x_box2d` (whole frame over that step) measure our
// engine and game on top of the very same physics work. Our contact callbacks run inside the step
// and count as Box2D there, so `x_box2d` is a lower bound and the CrowdBox2D ratio the upper one.
// CrowdBox2D runs Box2D's swept pass on every step (its default); CrowdBox2DUnswept never does.
//
// Props: N loose boxes in the level scene, spread apart or pressed into each other, 10 s of game
// time; `wall_per_game_s` is the wall time one game second costs (under 1 is real time). `awake`:
// pressed into each other and never allowed to sleep, the worst a level can ask of the engine,
// for the number of loose bodies a level may hold.
//
// This file is built twice: bench_crowd on our patched Box2D, bench_crowd_system on the system's.
#include <benchmark/benchmark.h>

#include "bench/crowd.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kFrames = 500;  // 10 s

void Crowd(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<double> perFrame;
    double box2d = 0, total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::Crowd c = bench::makeCrowd(n, false, kStep);
        if (!c.error.empty()) {
            state.SkipWithError(c.error.c_str());
            break;
        }
        const b2World& world = c.app->scene()->module<wl::PhysicsWorld>().b2world();
        perFrame.clear();
        box2d = total = 0;
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            auto t0 = std::chrono::steady_clock::now();
            c.app->frame({.dt = kStep});
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            perFrame.push_back(ms);
            total += ms;
            box2d += world.GetProfile().step;
        }
        state.PauseTiming();
        c.app.reset();
        state.ResumeTiming();
    }
    state.counters["p50_ms"] = bench::percentile(perFrame, 0.5);
    state.counters["p99_ms"] = bench::percentile(perFrame, 0.99);
    state.counters["mean_ms"] = total / kFrames;
    state.counters["box2d_ms"] = box2d / kFrames;
    state.counters["x_box2d"] = box2d > 0 ? total / box2d : 0;
}

void CrowdBox2D(benchmark::State& state, bool swept) {
    const int n = int(state.range(0));
    std::vector<double> perStep;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::Crowd c = bench::makeCrowd(n, false, kStep);
        if (!c.error.empty()) {
            state.SkipWithError(c.error.c_str());
            break;
        }
        auto& ours = c.app->scene()->module<wl::PhysicsWorld>();
        auto bare = bench::cloneWorld(ours, swept);
        b2World* world = bare.world.get();
        const int vi = ours.settings().velocityIterations, pi = ours.settings().positionIterations;
        perStep.clear();
        total = 0;
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            auto t0 = std::chrono::steady_clock::now();
            world->Step(kStep, vi, pi);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            perStep.push_back(ms);
            total += ms;
        }
        state.PauseTiming();
        bare = {};
        c.app.reset();
        state.ResumeTiming();
    }
    state.counters["p50_ms"] = bench::percentile(perStep, 0.5);
    state.counters["p99_ms"] = bench::percentile(perStep, 0.99);
    state.counters["mean_ms"] = total / kFrames;
}

void Props(benchmark::State& state, bool overlap, bool keepAwake) {
    const int n = int(state.range(0));
    std::vector<double> perFrame;
    double total = 0, box2d = 0;
    int awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::Props p = bench::makeProps(n, overlap, kStep);
        if (!p.error.empty()) {
            state.SkipWithError(p.error.c_str());
            break;
        }
        if (keepAwake)
            for (wl::SceneObject* b : p.boxes) b->get<wl::RigidBody>()->setCanSleep(false);
        const b2World& world = p.app->scene()->module<wl::PhysicsWorld>().b2world();
        perFrame.clear();
        total = box2d = 0;
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            auto t0 = std::chrono::steady_clock::now();
            p.app->frame({.dt = kStep});
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            perFrame.push_back(ms);
            total += ms;
            box2d += world.GetProfile().step;
        }
        state.PauseTiming();
        awake = 0;
        for (wl::SceneObject* b : p.boxes) awake += !b->get<wl::RigidBody>()->isSleeping();
        p.app.reset();
        state.ResumeTiming();
    }
    const double gameSeconds = kFrames * double(kStep);
    state.counters["wall_per_game_s"] = total / 1000 / gameSeconds;
    state.counters["p50_ms"] = bench::percentile(perFrame, 0.5);
    state.counters["p99_ms"] = bench::percentile(perFrame, 0.99);
    state.counters["box2d_ms"] = box2d / kFrames;
    state.counters["awake_at_end"] = awake;
}

// 100 knocked figures dropped on flat ground (`pile`: in four rows onto each other; `apart`: each
// onto the ground alone), with or without group sleep for their bodies (PhysicsWorld::kGroupDrift
// and its neighbours). `asleep_s`: game seconds from the drop until every body of the crowd sleeps
// (-1: not within a minute); `fastest_slept`: the largest speed of any point of a body the group
// sleep put to sleep. Then every body is woken where it lies (or, when the crowd never slept, taken
// as it is after the minute) and the crowd runs for half a second: `wake_first_step`,
// `wake_max_move` and `wake_max_speed` are the farthest any body moves in the first step and in the
// half second, and the fastest it goes. A pile put to sleep in a strained pose would jump there.
void GroupSleep(benchmark::State& state, bool apart, bool group) {
    double asleep = -1, fastest = 0, wakeMove = -1, wakeSpeed = -1, firstMove = -1;
    for (auto _ : state) {
        bench::Crowd c = bench::makeCrowd(100, true, kStep, apart);
        if (!c.error.empty()) {
            state.SkipWithError(c.error.c_str());
            break;
        }
        std::vector<wl::RigidBody*> bodies;
        for (wl::SceneObject* f : c.figures)
            for (wl::RigidBody* rb : f->getAllInChildren<wl::RigidBody>()) {
                rb->setGroupSleep(group);
                bodies.push_back(rb);
            }
        auto& physics = c.app->scene()->module<wl::PhysicsWorld>();
        asleep = wakeMove = wakeSpeed = -1;
        // Parts torn off are removed: look at the bodies that are still simulated.
        auto live = [&] {
            std::vector<b2Body*> v;
            for (wl::RigidBody* rb : bodies)
                if (rb->b2body() && rb->b2body()->IsEnabled() && rb->b2body()->GetType() == b2_dynamicBody)
                    v.push_back(rb->b2body());
            return v;
        };
        for (int f = 0; f < 50 * 60 && asleep < 0; ++f) {
            c.app->frame({.dt = kStep});
            bool all = true;
            for (b2Body* b : live()) all = all && !b->IsAwake();
            if (all) asleep = double(f + 1) * kStep;
        }
        fastest = physics.groupSleepStats().fastest;
        // A crowd that never slept is measured the same way after its minute: how far its bodies
        // move anyway.
        std::vector<b2Body*> woken = live();
        std::vector<b2Vec2> from;
        for (b2Body* b : woken) {
            from.push_back(b->GetPosition());
            b->SetAwake(true);
        }
        wakeMove = wakeSpeed = firstMove = 0;
        for (int f = 0; f < 25; ++f) {
            c.app->frame({.dt = kStep});
            for (size_t i = 0; i < woken.size(); ++i) {
                const double moved = (woken[i]->GetPosition() - from[i]).Length();
                wakeMove = std::max(wakeMove, moved);
                if (f == 0) firstMove = std::max(firstMove, moved);
                wakeSpeed = std::max(wakeSpeed, double(woken[i]->GetLinearVelocity().Length()));
            }
        }
    }
    state.counters["asleep_s"] = asleep;
    state.counters["fastest_slept"] = fastest;
    state.counters["wake_first_step"] = firstMove;
    state.counters["wake_max_move"] = wakeMove;
    state.counters["wake_max_speed"] = wakeSpeed;
}

void registerAll() {
    for (int n : {10, 50, 100, 200}) {
        benchmark::RegisterBenchmark("Crowd", Crowd)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    for (int n : {10, 50, 100, 200}) {
        benchmark::RegisterBenchmark("CrowdBox2D", [](benchmark::State& s) { CrowdBox2D(s, true); })
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
    }
    for (int n : {10, 50, 100, 200}) {
        benchmark::RegisterBenchmark("CrowdBox2DUnswept", [](benchmark::State& s) { CrowdBox2D(s, false); })
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
    }
    for (bool apart : {false, true})
        for (bool group : {false, true}) {
            const std::string name = std::string("GroupSleep/") + (apart ? "apart" : "pile") + (group ? "/on" : "/off");
            benchmark::RegisterBenchmark(name.c_str(), [apart, group](benchmark::State& s) { GroupSleep(s, apart, group); })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    for (int n : {1000, 5000}) {
        benchmark::RegisterBenchmark("Props/spread", [](benchmark::State& s) { Props(s, false, false); })
            ->Arg(n)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Props/overlapping", [](benchmark::State& s) { Props(s, true, false); })
            ->Arg(n)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    for (int n : {1000, 2000, 3000, 4000, 5000})
        benchmark::RegisterBenchmark("Props/awake", [](benchmark::State& s) { Props(s, true, true); })
            ->Arg(n)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
