// Drawing one frame of the level scene at 1280x720 through the software renderer on a surface: the
// rider alone, and with 100 extra figures after they have landed (with their blood and dust).
//
// Frame/N fills the frame with as many threads as the renderer takes (one per core, up to 8) and is
// timed on the wall clock; FrameOneThread/N is the same frame drawn by the calling thread alone.
#include <benchmark/benchmark.h>

#include "bench/crowd.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/soft_raster.h"

namespace {

void drawFrames(benchmark::State& state, int threads) {
    const int n = int(state.range(0));
    bench::Crowd c = bench::makeCrowd(n, false, 0.02f);
    if (!c.error.empty()) {
        state.SkipWithError(c.error.c_str());
        return;
    }
    // Let the crowd land and bleed, and keep the camera on it.
    for (int f = 0; f < 90; ++f) c.app->frame({.dt = 1.0f / 60});
    wl::Scene& scene = *c.app->scene();
    if (n > 0)
        if (auto* cam = wl::mainCamera(scene)) {
            wl::Vec3 p = c.figures[c.figures.size() / 2]->position();
            cam->object().setPosition({p.x, p.y, cam->object().position().z});
        }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        // The same path as screenshots and headless frames take: drawn straight into the surface.
        wl::Renderer renderer(sdl, surface, threads);
        for (auto _ : state) {
            renderer.draw(c.app->scenes(), 1280, 720);
            // SDL may hold drawing back in a queue: the frame is only drawn once it is flushed.
            SDL_RenderFlush(sdl);
            benchmark::DoNotOptimize(surface->pixels);
        }
        state.counters["sprites"] = renderer.stats().sprites;
        state.counters["particles"] = renderer.stats().particles;
        state.counters["threads"] = renderer.painter().raster() ? renderer.painter().raster()->threads() : 0;
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

void Frame(benchmark::State& state) {
    drawFrames(state, 0);
}

void FrameOneThread(benchmark::State& state) {
    drawFrames(state, 1);
}

}  // namespace

BENCHMARK(Frame)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FrameOneThread)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
