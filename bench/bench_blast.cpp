// A row of N explosive crates (the shipped template) on flat ground, set off by its first crate: the
// frame in which the whole row goes off, and the frames after it while the blasts, their pulses and
// their smoke play out (p50 and p99 over two seconds). The level around is level 0, far away.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/crowd.h"
#include "content/content_loader.h"
#include "hazards/hazard_stats.h"
#include "hazards/items_tnt.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kAfterFrames = 120;

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Blast(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<double> boom, after;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<wl::GameApp> app;
        std::string error = bench::startLevelZero(app, 0.02f);
        auto* loader = dynamic_cast<wl::ContentLoader*>(app ? app->services().spawner : nullptr);
        if (!error.empty() || !loader) {
            state.SkipWithError(error.empty() ? "no content loader" : error.c_str());
            break;
        }
        wl::Scene& scene = *app->scene();
        const float x0 = 3000, spacing = 1.5f;
        bench::addSlab(scene, x0 + spacing * float(n) / 2, 0, spacing * float(n) + 80);
        auto t = loader->loadTemplate("templates/props/explosive_crate", error);
        if (!t) {
            state.SkipWithError(error.c_str());
            break;
        }
        std::vector<wl::ItemsTnt*> row;
        for (int i = 0; i < n; ++i)
            if (wl::SceneObject* o = scene.spawn(wl::TemplateRef{"explosive_crate", t}, wl::Vec3{x0 + spacing * float(i), 0.6f, 0}))
                row.push_back(o->get<wl::ItemsTnt>());
        for (int f = 0; f < 30; ++f) app->frame({.dt = kDt});  // settled and started
        state.ResumeTiming();

        auto a = std::chrono::steady_clock::now();
        row.front()->Boom();
        app->frame({.dt = kDt});
        boom.push_back(ms(std::chrono::steady_clock::now() - a));

        state.PauseTiming();
        if (scene.module<wl::HazardStats>().explosions != n) {
            state.SkipWithError("not every crate of the row went off in the frame");
            break;
        }
        for (int f = 0; f < kAfterFrames; ++f) {
            auto b = std::chrono::steady_clock::now();
            app->frame({.dt = kDt});
            after.push_back(ms(std::chrono::steady_clock::now() - b));
        }
        app.reset();
        state.ResumeTiming();
    }
    auto pct = [](std::vector<double> v, double p) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
    };
    state.counters["boom_frame_ms"] = pct(boom, 0.5);
    state.counters["after_p50_ms"] = pct(after, 0.5);
    state.counters["after_p99_ms"] = pct(after, 0.99);
}

}  // namespace

BENCHMARK(Blast)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
