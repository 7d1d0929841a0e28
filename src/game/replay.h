#pragma once
// Recorded runs: every frame's time step, input and screen size, with the seed, the first scene and
// the saved preferences the run started with. Played back headless, a recording gives the same run
// exactly.
// The file format is described in docs/REPLAY.md.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/prefs.h"

namespace wl {

class GameApp;

struct ReplayFrame {
    float dt = 0;
    std::vector<std::string> held;  // virtual buttons down in this frame
    float horizontal = 0;
    bool escape = false;
    std::vector<Touch> touches;
    // The screen the frame was shown on: touches are in its pixels and hit what it laid out.
    int screenWidth = 1280, screenHeight = 720;
};

struct Replay {
    uint64_t seed = 1;
    int scene = 2;
    std::vector<Prefs::Entry> prefs;
    std::vector<ReplayFrame> frames;

    // Reads a recording; nullopt and `error` ("FILE:LINE: what") when it is not one.
    static std::optional<Replay> load(const std::string& path, std::string& error);
    // Gives the app frame `i`'s screen size and input (begin, set, end); returns its time step.
    float feed(size_t i, GameApp& app) const;
};

class ReplayRecorder {
public:
    // Writes the header at once; `error` is set when the file cannot be written.
    ReplayRecorder(const std::string& path, uint64_t seed, int scene, const Prefs& prefs, std::string& error);
    ~ReplayRecorder();
    // One frame, after its input and screen size have been given to the app and before it runs.
    void frame(float dt, GameApp& app);
    bool ok() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    std::vector<std::string> known_;
    int screenWidth_ = 0, screenHeight_ = 0;  // the last size written
};

}  // namespace wl
