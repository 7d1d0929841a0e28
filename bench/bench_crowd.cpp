// N stick figures dropped onto level 0's terrain and into each other: the per-frame cost of our engine
// and game (physics steps, frame hooks, routines) over 10 s of game time, and the same bodies and
// joints stepped in a bare Box2D world. Frames run at 50 per second so each frame is one physics step.
#include <benchmark/benchmark.h>

#include "bench/crowd.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kFrames = 500;  // 10 s

void Crowd(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<double> perFrame;
    for (auto _ : state) {
        state.PauseTiming();
        bench::Crowd c = bench::makeCrowd(n, false, kStep);
        if (!c.error.empty()) {
            state.SkipWithError(c.error.c_str());
            break;
        }
        perFrame.clear();
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            auto t0 = std::chrono::steady_clock::now();
            c.app->frame(kStep);
            perFrame.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        state.PauseTiming();
        c.app.reset();
        state.ResumeTiming();
    }
    state.counters["p50_ms"] = bench::percentile(perFrame, 0.5);
    state.counters["p99_ms"] = bench::percentile(perFrame, 0.99);
}

void CrowdBox2D(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<double> perStep;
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
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            auto t0 = std::chrono::steady_clock::now();
            world->Step(kStep, vi, pi);
            perStep.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        state.PauseTiming();
        bare = {};
        c.app.reset();
        state.ResumeTiming();
    }
    state.counters["p50_ms"] = bench::percentile(perStep, 0.5);
    state.counters["p99_ms"] = bench::percentile(perStep, 0.99);
}

}  // namespace

BENCHMARK(Crowd)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(CrowdBox2D)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
