// N tank shells in flight at once (the shipped shell, as the effect manager names it), high over
// level 0 so that nothing stops them: the frames while they fly, p50 and p99 over two seconds, each
// frame with every shell looking along its path and moving. A last counter checks that every shell
// was still flying at the end (a burst would measure something else).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/crowd.h"
#include "engine/core/handle.h"
#include "run/effect_manager.h"
#include "vehicles/bullet.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kFrames = 120;

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Bullets(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<double> frames;
    int flying = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<wl::GameApp> app;
        std::string error = bench::startLevelZero(app, kDt);
        wl::EffectManager* em = app ? app->scene()->find<wl::EffectManager>() : nullptr;
        if (!error.empty() || !em || !em->_bullet) {
            state.SkipWithError(error.empty() ? "no shell template in the level scene" : error.c_str());
            break;
        }
        wl::Scene& scene = *app->scene();
        // Rows of 50, a unit apart, stacked back along the flight line: all in the air at once.
        std::vector<wl::Ref<wl::Bullet>> shells;
        for (int i = 0; i < n; ++i)
            if (wl::SceneObject* o = scene.spawn(em->_bullet, wl::Vec3{float(i / 50) * -4.0f, 80.0f + float(i % 50), 0}, 0.0f))
                shells.emplace_back(o->get<wl::Bullet>());
        app->frame({.dt = kDt});  // started
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            auto a = std::chrono::steady_clock::now();
            app->frame({.dt = kDt});
            frames.push_back(ms(std::chrono::steady_clock::now() - a));
        }
        state.PauseTiming();
        flying = 0;
        for (auto& s : shells) flying += s && !s->burst();
        app.reset();
        state.ResumeTiming();
    }
    state.counters["frame_p50_ms"] = bench::percentile(frames, 0.5);
    state.counters["frame_p99_ms"] = bench::percentile(frames, 0.99);
    state.counters["flying_at_end"] = flying;
}

}  // namespace

BENCHMARK(Bullets)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
