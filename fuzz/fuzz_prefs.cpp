// A saved store from anywhere (a hand-edited file, a half-written disk): the store must read it, set
// it aside as damaged, or fall back to its backup; every read must give a value in its key's range.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "run/pref_keys.h"

namespace {

std::filesystem::path folder() {
    static std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("wl-fuzz-prefs-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dir = folder();
    for (auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    std::ofstream(dir / "prefs.json", std::ios::binary).write(reinterpret_cast<const char*>(data), long(size));
    wl::Log log;
    log.capture(true);
    wl::Prefs prefs(dir.string(), &log, wl::keys::table);
    for (const auto& decl : wl::keys::all) {
        std::visit(
            [&](const auto* k) {
                auto v = prefs.get(*k);
                if constexpr (std::is_same_v<decltype(v), float>) {
                    if (!std::isfinite(v) || v < k->min || v > k->max) std::abort();
                }
            },
            decl);
    }
    prefs.index(wl::keys::curLevel, 0, 9);
    prefs.add(wl::keys::totalScore, 108);
    prefs.set(wl::keys::sliderCam, 12.0f);
    prefs.flush();
    return 0;
}
