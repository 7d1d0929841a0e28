// Process start to the first frame of the level scene, headless: the executable is started as a child
// process and runs exactly one frame.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string exePath() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // bench/ and the executable live in the same build folder.
    return (self.parent_path().parent_path() / "wreckline").string();
}

void Start(benchmark::State& state) {
    const std::string exe = exePath();
    const std::string prefs = (std::filesystem::temp_directory_path() / "wl-bench-start").string();
    std::filesystem::create_directories(prefs);
    std::vector<std::string> args = {exe, "--headless", "--scene", "2", "--seconds", "0.0167", "--prefs", prefs};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid;
        if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not start cleanly");
            break;
        }
    }
    std::filesystem::remove_all(prefs);
}

}  // namespace

BENCHMARK(Start)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
