// The theatre's costs on a 60 s run of the first level (vehicle 0, gas held, recorded once):
// Seek/T jumps to second T from the run's start (a seek behind the current frame makes the game
// again and plays up to T), and Clip/S renders and writes the first S seconds as a 640x360 GIF.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "game/clip_export.h"
#include "game/game_app.h"
#include "game/replay.h"
#include "game/replay_player.h"
#include "run/pref_keys.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFps = 60;
constexpr int kSeconds = 60;

// The folder is made on the first call and the same path is returned afterwards. The process id in
// its name keeps two runs at the same time apart; main() removes it at the end.
const std::string& benchDir() {
    static const std::string d = [] {
        auto p = fs::temp_directory_path() / ("wl-bench-theatre-" + std::to_string(getpid()));
        fs::create_directories(p);
        return p.string();
    }();
    return d;
}

// The static makes the first caller pay for the recording, outside its timed loop, and Seek and
// Clip then share it. A failure is kept too: the null pointer is returned on each later call, and
// those benchmarks skip with an error.
std::shared_ptr<const wl::Replay> run60() {
    static std::shared_ptr<const wl::Replay> replay = [] {
        const std::string file = benchDir() + "/run.replay";
        {
            wl::GameOptions o;
            o.memoryPrefs = true;
            wl::GameApp app(o);
            app.services().log.setEnabled(false);
            app.services().prefs->set(wl::keys::curLevel, 0);
            app.services().prefs->set(wl::keys::curPlayer, 0);
            std::string err;
            // Declared after the app, so it is destroyed before it; that is why the app has to let
            // go of it once the frames are played. Both are gone when the block closes, before the
            // file is loaded.
            wl::ReplayRecorder rec(file, 1, 2, *app.services().prefs, err);
            if (!rec.ok()) return std::shared_ptr<const wl::Replay>();
            app.setRecorder(&rec);
            if (!app.start(2).empty()) return std::shared_ptr<const wl::Replay>();
            const wl::FrameInput gas{.dt = 1.0f / kFps, .held = {"Jump"}};
            // 60 s at 60 frames a second: 3600 frames, all with the same input.
            for (int f = 0; f < kSeconds * kFps; ++f) app.frame(gas);
            app.setRecorder(nullptr);
        }
        std::string err;
        auto r = wl::Replay::load(file, err);
        return r ? std::make_shared<const wl::Replay>(std::move(*r)) : std::shared_ptr<const wl::Replay>();
    }();
    return replay;
}

void Seek(benchmark::State& state) {
    auto replay = run60();
    if (!replay) {
        state.SkipWithError("the run cannot be recorded");
        return;
    }
    const double t = double(state.range(0));
    std::string err;
    auto player = wl::ReplayPlayer::open(replay, {}, err);
    if (!player) {
        state.SkipWithError(err.c_str());
        return;
    }
    const size_t target = player->framesAt(t);
    for (auto _ : state) {
        // From the end back to T: the game is made again and plays T seconds.
        state.PauseTiming();
        // Untimed. Without it, every iteration after the first would start at the target already,
        // and the timed seek would have no way to go back.
        player->seek(replay->frameCount());
        state.ResumeTiming();
        player->seek(target);
        benchmark::DoNotOptimize(player->played());
    }
    state.counters["frames"] = double(target);
}
BENCHMARK(Seek)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void Clip(benchmark::State& state) {
    auto replay = run60();
    if (!replay) {
        state.SkipWithError("the run cannot be recorded");
        return;
    }
    wl::ClipRequest req;
    req.from = 0;
    req.to = double(state.range(0));
    req.width = 640;
    req.height = 360;
    // Every iteration writes to this same path, so the size read after the loop is that of one
    // clip, not a sum.
    req.path = benchDir() + "/clip.gif";
    size_t pictures = 0;
    for (auto _ : state) {
        wl::ClipExport clip(replay, {}, req);
        // The export advances in slices until work() returns false; error() then tells a failure
        // from a finished clip.
        while (clip.work(8)) {
        }
        if (!clip.error().empty()) {
            state.SkipWithError(clip.error().c_str());
            break;
        }
        pictures = clip.picturesTotal();
    }
    state.counters["pictures"] = double(pictures);
    std::error_code ec;
    state.counters["gif_kB"] = double(fs::file_size(req.path, ec)) / 1024;
}
BENCHMARK(Clip)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out instead of BENCHMARK_MAIN() so that the folder can be removed after the last
// benchmark.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // With the error code passed in, a failed removal does not throw and the exit status stays 0.
    fs::remove_all(benchDir(), ec);
    return 0;
}
