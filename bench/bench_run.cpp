// A whole headless run of each shipped level with vehicle 0 and gas held: 60 s of game time at 60 fps;
// and the same with every vehicle in turn (LevelRunAll).
// Reported per level as wall seconds per simulated second and its inverse, the multiple of real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "game/game_app.h"
#include "run/level_manager.h"
#include "run/pref_keys.h"
#include "run/transport_manager.h"

namespace {

constexpr int kFps = 60;
constexpr double kSeconds = 60;

// How many levels and vehicles the game ships, read from one start of a level scene.
struct Shipped {
    int levels = 0, vehicles = 0;
};
Shipped shipped() {
    wl::GameOptions o;
    o.memoryPrefs = true;
    wl::GameApp app(o);
    app.services().log.setEnabled(false);
    if (!app.start(2).empty()) return {};
    auto* lm = app.scene()->find<wl::LevelManager>();
    auto* tm = app.scene()->find<wl::TransportManager>();
    return {lm ? int(lm->levels.size()) : 0, tm ? int(tm->transport.size()) : 0};
}

// One run of `level` with `vehicle`; adds its wall seconds to `wall`. False when the scene does not load.
bool runOnce(benchmark::State& state, int level, int vehicle, double& wall) {
    state.PauseTiming();
    wl::GameOptions o;
    o.memoryPrefs = true;
    auto app = std::make_unique<wl::GameApp>(o);
    // The game's log lines (the end of a run) would land in the middle of the table and its JSON.
    app->services().log.setEnabled(false);
    app->services().prefs->set(wl::keys::curLevel, level);
    app->services().prefs->set(wl::keys::curPlayer, vehicle);
    if (!app->start(2).empty()) {
        state.SkipWithError("the level scene does not load");
        return false;
    }
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    const int frames = int(kSeconds * kFps);
    const wl::FrameInput gas{.dt = 1.0f / kFps, .held = {"Jump"}};
    for (int f = 0; f < frames; ++f) app->frame(gas);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
    return true;
}

// `vehicles` empty: vehicle 0 alone (LevelRun); else each of them once per iteration (LevelRunAll).
void LevelRun(benchmark::State& state, int level, int vehicles) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        bool ok = true;
        for (int v = 0; ok && v < std::max(vehicles, 1); ++v) {
            ok = runOnce(state, level, v, wall);
            simulated += kSeconds;
        }
        if (!ok) break;
    }
    if (simulated > 0 && wall > 0) {
        state.counters["wall_per_sim_s"] = wall / simulated;
        state.counters["x_realtime"] = simulated / wall;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const Shipped counts = shipped();
    const int n = counts.levels, vehicles = counts.vehicles;
    for (int l = 0; l < n; ++l)
        benchmark::RegisterBenchmark(("LevelRun/" + std::to_string(l)).c_str(),
                                     [l](benchmark::State& s) { LevelRun(s, l, 0); })
            ->Unit(benchmark::kMillisecond);
    // Every vehicle in turn: one vehicle's run is one throw of the dice (what it hits and where it
    // stops moves with any change to the level or the simulation); their mean moves only with what
    // changes for all of them.
    for (int l = 0; l < n; ++l)
        benchmark::RegisterBenchmark(("LevelRunAll/" + std::to_string(l)).c_str(),
                                     [l, vehicles](benchmark::State& s) { LevelRun(s, l, vehicles); })
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
