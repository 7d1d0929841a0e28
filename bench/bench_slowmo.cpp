// The 100-figure crowd on flat ground stepped at 0.02 s and at the slow-motion step of 0.006 s (cost per
// physics step), and how many game seconds pass until every body sleeps once the crowd has landed.
#include <benchmark/benchmark.h>

#include "bench/crowd.h"

namespace {

void Step(benchmark::State& state, int ms) {
    const float step = float(ms) / 1000.0f;
    const int steps = 300;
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
        for (int i = 0; i < steps; ++i) c.app->frame(0.02f);
        state.PauseTiming();
        c.app.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * steps);
}

void Settle(benchmark::State& state) {
    double settle = -1;
    for (auto _ : state) {
        bench::Crowd c = bench::makeCrowd(100, true, 0.02f);
        if (!c.error.empty()) {
            state.SkipWithError(c.error.c_str());
            break;
        }
        auto& world = c.app->scene()->module<wl::PhysicsWorld>().b2world();
        const int maxFrames = 50 * 60;
        int landed = -1;
        for (int f = 0; f < maxFrames; ++f) {
            c.app->frame(0.02f);
            bool allAsleep = true, anyFalling = false;
            for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
                if (b->GetType() != b2_dynamicBody) continue;
                if (b->IsAwake()) allAsleep = false;
                if (b->GetLinearVelocity().y < -3.0f) anyFalling = true;
            }
            if (landed < 0 && !anyFalling && f > 10) landed = f;
            if (allAsleep && landed >= 0) {
                settle = double(f - landed) * 0.02;
                break;
            }
        }
    }
    state.counters["settle_s"] = settle;
}

}  // namespace

BENCHMARK_CAPTURE(Step, 20, 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Step, 6, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(Settle)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
