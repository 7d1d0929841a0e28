// run_hash crowd FIGURES FRAMES | run_hash pegs BULLETS STEPS: prints the run's hash, body count,
// contact count and swept steps (tests/crowds/run_hash.h), for a test to compare with its own run on
// another Box2D build.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "crowds/run_hash.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string kind = argc == 4 ? argv[1] : "";
    if (kind != "crowd" && kind != "pegs") {
        std::fprintf(stderr, "usage: run_hash crowd FIGURES FRAMES | run_hash pegs BULLETS STEPS\n");
        return 2;
    }
    const int n = std::atoi(argv[2]), steps = std::atoi(argv[3]);
    wltest::RunHash r = kind == "crowd" ? wltest::runCrowdHash(n, steps) : wltest::runPegsHash(n, steps);
    if (!r.error.empty()) {
        std::fprintf(stderr, "run_hash: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("%s\n", wltest::describe(r).c_str());
    return 0;
}
