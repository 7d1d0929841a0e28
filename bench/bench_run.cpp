// A whole headless run of each shipped level with vehicle 0 and gas held: 60 s of game time at 60 fps.
// Reported per level as wall seconds per simulated second and its inverse, the multiple of real time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/game_app.h"
#include "run/level_manager.h"
#include "run/pref_keys.h"

namespace {

constexpr int kFps = 60;
constexpr double kSeconds = 60;

int levelCount() {
    wl::GameOptions o;
    o.memoryPrefs = true;
    wl::GameApp app(o);
    app.services().log.setEnabled(false);
    if (!app.start(2).empty()) return 0;
    auto* lm = app.scene()->find<wl::LevelManager>();
    return lm ? int(lm->levels.size()) : 0;
}

void LevelRun(benchmark::State& state, int level) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        wl::GameOptions o;
        o.memoryPrefs = true;
        auto app = std::make_unique<wl::GameApp>(o);
        // The game's log lines (the end of a run) would land in the middle of the table and its JSON.
        app->services().log.setEnabled(false);
        app->services().prefs->set(wl::keys::curLevel, level);
        app->services().prefs->set(wl::keys::curPlayer, 0);
        if (!app->start(2).empty()) {
            state.SkipWithError("the level scene does not load");
            break;
        }
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        const int frames = int(kSeconds * kFps);
        const wl::FrameInput gas{.dt = 1.0f / kFps, .held = {"Jump"}};
        for (int f = 0; f < frames; ++f) app->frame(gas);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += kSeconds;
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    if (simulated > 0) {
        state.counters["wall_per_sim_s"] = wall / simulated;
        state.counters["x_realtime"] = simulated / wall;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const int n = levelCount();
    for (int l = 0; l < n; ++l)
        benchmark::RegisterBenchmark(("LevelRun/" + std::to_string(l)).c_str(),
                                     [l](benchmark::State& s) { LevelRun(s, l); })
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
