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

void CrowdBox2D(benchmark::State& state) {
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
        auto bare = bench::cloneWorld(ours);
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

}  // namespace

BENCHMARK(Crowd)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(CrowdBox2D)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
