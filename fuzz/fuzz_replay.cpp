// A recording from anywhere: the reader must refuse it with the line and the reason, or give frames
// that every one of can be handed to the game.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("wl-fuzz-replay-" + std::to_string(getpid()))).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), long(size));
    std::string error;
    auto replay = wl::Replay::load(path, error);
    if (!replay) return 0;
    wl::Prefs prefs;
    for (const auto& e : replay->prefs) prefs.setEntry(e);
    for (size_t i = 0; i < replay->frameCount(); ++i) {
        wl::FrameInput in = replay->input(i);
        // What the game is handed is something it can take: a finite step, a screen, declared buttons.
        if (!std::isfinite(in.dt) || in.dt < 0 || !std::isfinite(in.horizontal)) __builtin_trap();
        if (in.screenWidth < 1 || in.screenHeight < 1) __builtin_trap();
        for (const auto& b : in.held)
            if (b.empty()) __builtin_trap();
        for (const auto& t : in.touches)
            if (!std::isfinite(t.position.x) || !std::isfinite(t.position.y)) __builtin_trap();
    }
    return 0;
}
