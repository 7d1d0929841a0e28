// The stickman builder asked for far more than its pace gives: N figures dropped through its own drop
// (cooldown skipped) into the Foundry, where the builder is offered, one per frame at points spread
// over the upper screen; then 2 s of whole frames, each the game's frame and its picture drawn at
// 1280x720 through the software renderer. Builder/N draws with as many threads as the renderer takes,
// BuilderOneThread/N with the calling thread alone. At its real pace (one figure per 2 s, each for
// 6 s) the builder keeps at most three figures, plus what one figure kind holds (up to five).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/crowd.h"
#include "engine/render/renderer.h"
#include "engine/render/soft_raster.h"
#include "ragdoll/create_stickman.h"
#include "run/i_game_manager.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kMeasured = 120;
constexpr int kBuilderLevel = 3;

void builderFrames(benchmark::State& state, int threads) {
    const int n = int(state.range(0));
    wl::GameOptions o;
    o.memoryPrefs = true;
    auto app = std::make_unique<wl::GameApp>(o);
    app->services().log.setEnabled(false);
    auto& prefs = *app->services().prefs;
    prefs.set(wl::keys::curLevel, kBuilderLevel);
    prefs.set(wl::keys::curPlayer, 0);
    prefs.set(wl::keys::helper, 1);  // no tutorial: only the figures asked for
    if (std::string e = app->start(2); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    wl::Scene& scene = *app->scene();
    auto* builder = scene.find<wl::CreateStickman>();
    auto* gm = scene.find<wl::IGameManager>();
    if (!builder || !gm) {
        state.SkipWithError("the level offers no builder");
        return;
    }
    gm->play = true;  // the run is on: the builder drops
    for (int i = 0; i < n; ++i) {
        builder->_timer01 = 1;
        const wl::Vec2 at{100.0f + float(i % 12) * 95, 430.0f + float((i / 12) % 3) * 90};
        app->frame({.dt = kDt, .held = {"Create"}, .touches = {wl::Touch{1, at, wl::Touch::Phase::Began}}});
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::vector<double> perFrame;
    {
        wl::Renderer renderer(sdl, surface, threads);
        // One round: the measured stretch must stay within the figures' six seconds.
        for (auto _ : state) {
            perFrame.clear();
            for (int f = 0; f < kMeasured; ++f) {
                auto t0 = std::chrono::steady_clock::now();
                app->frame({.dt = kDt});
                renderer.draw(app->scenes(), 1280, 720);
                SDL_RenderFlush(sdl);
                benchmark::DoNotOptimize(surface->pixels);
                perFrame.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
        }
        state.counters["threads"] = renderer.painter().raster() ? renderer.painter().raster()->threads() : 0;
    }
    size_t figures = 0;
    for (auto* e : scene.findAll<wl::Enemy>()) figures += e != nullptr;
    state.counters["figures"] = double(figures);
    state.counters["p50_ms"] = bench::percentile(perFrame, 0.5);
    state.counters["p99_ms"] = bench::percentile(perFrame, 0.99);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

void Builder(benchmark::State& state) { builderFrames(state, 0); }
void BuilderOneThread(benchmark::State& state) { builderFrames(state, 1); }

}  // namespace

BENCHMARK(Builder)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BuilderOneThread)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_MAIN();
