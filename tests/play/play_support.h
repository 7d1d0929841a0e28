#pragma once
// Whole runs of the real game on the real data files: the game without a window driven frame by
// frame (input fed before each frame, buttons pressed by touches where they are drawn), and the
// executable run headless with its report read back.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "game/game_app.h"
#include "game/replay.h"

namespace wl::play {

inline constexpr float kDt = 1.0f / 60.0f;

class PlayApp {
  public:
    // The shipped data unless `dataDir` is given.
    // `ads`: the stand-in ad host ("desktop" shows the window's placeholders); empty: recording.
    explicit PlayApp(std::string dataDir = {}, uint64_t seed = 1, std::string ads = {}) {
        GameOptions o;
        o.memoryPrefs = true;
        o.headless = true;
        o.dataDir = std::move(dataDir);
        o.seed = seed;
        o.ads = std::move(ads);
        app = std::make_unique<GameApp>(o);
    }

    Prefs& prefs() { return *app->services().prefs; }
    Scene& scene() { return *app->scene(); }

    // Starts scene `index`; false (after reporting) when it does not load.
    bool start(int index) {
        std::string e = app->start(index);
        EXPECT_EQ(e, "") << "scene " << index;
        return e.empty();
    }

    // One frame with these buttons held and these touches on the screen (the on-screen buttons under
    // the touches count as held too, as the window feeds them).
    void frame(std::initializer_list<std::string_view> held = {}, std::vector<Touch> touches = {}) {
        app->frame(FrameInput{.dt = kDt, .held = held, .touches = std::move(touches),
                              .screenWidth = kWidth, .screenHeight = kHeight});
    }
    void frames(int n, std::initializer_list<std::string_view> held = {}) {
        for (int i = 0; i < n; ++i) frame(held);
    }

    // The centre of an interface object as a touch position (pixels, origin bottom-left); false
    // when no canvas shows it. `in`: the scene it is in (the active one unless given).
    bool touchPoint(const std::string& path, Vec2& out, Scene* in = nullptr) {
        Scene& s = in ? *in : scene();
        SceneObject* o = s.findPath(path);
        if (!o) return false;
        for (Canvas* c : s.findAll<Canvas>()) {
            UiBox box;
            if (c->screenRect(*o, kWidth, kHeight, box)) {
                out = {(box.x0 + box.x1) * 0.5f, float(kHeight) - (box.y0 + box.y1) * 0.5f};
                return true;
            }
        }
        return false;
    }

    // A tap where the object is drawn: down in one frame, up in the next. False when it is not shown.
    bool tap(const std::string& path, Scene* in = nullptr) {
        Vec2 at;
        if (!touchPoint(path, at, in)) return false;
        frame({}, {Touch{7, at, Touch::Phase::Began}});
        frame({}, {Touch{7, at, Touch::Phase::Ended}});
        return true;
    }

    static constexpr int kWidth = 1280, kHeight = 720;
    std::unique_ptr<GameApp> app;
};

// The executable, headless, with its printed report.
struct RunResult {
    std::string out;
    int code = -1;
    std::optional<JsonValue> report;
    double number(const char* key) const {
        const JsonValue* v = report ? report->find(key) : nullptr;
        return v && v->isNumber() ? v->number : -1;
    }
    bool flag(const char* key) const {
        const JsonValue* v = report ? report->find(key) : nullptr;
        return v && v->isBool() && v->boolean;
    }
};

inline std::string tempDir(const std::string& name) {
    // The process id keeps two test runs at once (two build folders) out of each other's folders.
    auto d = std::filesystem::temp_directory_path() / ("wl-play-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

// What the shell command prints on standard output, and its exit code (-1 when it did not run or
// did not exit).
inline RunResult runCommand(const std::string& cmd) {
    RunResult r;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
        int status = pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return r;
}

// What the executable prints when run with `args`; `errors` is where its standard error goes
// ("&1": into the output).
inline std::string runGame(const std::string& args, const std::string& errors = "/dev/null") {
    return runCommand(std::string(WRECKLINE_GAME_EXE) + " " + args + " 2>" + errors).out;
}

// Why a recording holding `text` is refused, after the file's path and its colon ("" when it loads).
inline std::string replayRefusal(const std::string& text, const std::string& dirName) {
    const std::string dir = tempDir(dirName), file = dir + "/bad.replay";
    std::ofstream(file) << text;
    std::string err;
    const bool loaded = Replay::load(file, err).has_value();
    std::filesystem::remove_all(dir);
    if (loaded) return {};
    const std::string prefix = file + ":";
    return err.starts_with(prefix) ? err.substr(prefix.size()) : err;
}

// Runs `wreckline --headless <args> --report json` with a fresh preferences folder.
inline RunResult runHeadless(const std::string& args, const std::string& prefsName) {
    std::string prefs = tempDir(prefsName);
    RunResult r = runCommand(std::string(WRECKLINE_GAME_EXE) + " --headless " + args + " --prefs " + prefs +
                             " --report json 2>/dev/null");
    JsonError e;
    r.report = parseJson(r.out, e);
    std::filesystem::remove_all(prefs);
    return r;
}

}  // namespace wl::play
