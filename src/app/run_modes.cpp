#include <cmath>
#include <cstdio>

#include "app/command_line.h"
#include "game/game_app.h"
#include "game/replay.h"
#include "game/run_report.h"
#include "app/window_loop.h"
#include "engine/render/renderer.h"
#include "run/pref_keys.h"

namespace wl {

static GameOptions optionsFrom(const CommandLine& cl, bool headless) {
    GameOptions o;
    o.dataDir = cl.dataDir;
    o.prefsDir = cl.prefsDir;
    o.seed = cl.seed;
    o.headless = headless;
    o.ads = cl.ads;
    return o;
}

static int firstScene(const CommandLine& cl, GameApp& app) {
    if (cl.level >= 0) app.services().prefs->set(keys::curLevel, cl.level);
    if (cl.vehicle >= 0) app.services().prefs->set(keys::curPlayer, cl.vehicle);
    if (cl.scene >= 0) return cl.scene;
    return (cl.level >= 0 || cl.vehicle >= 0) ? 2 : 0;
}

// The virtual buttons a script holds at run time t (seconds), for the frame [t, t + dt).
static void scriptedButtons(FrameInput& in, const std::vector<ScriptedButton>& buttons, double t, double dt) {
    in.held.clear();
    for (auto& b : buttons) {
        bool down = b.once ? (b.from + 1e-9 >= t && b.from + 1e-9 < t + dt)
                           : (t + 1e-9 >= b.from && (b.to < 0 || t < b.to));
        if (down) in.held.push_back(b.name);
    }
}

static void takeScreenshots(GameApp& app, const CommandLine& cl, std::vector<bool>& done, double after) {
    for (size_t i = 0; i < cl.screenshots.size(); ++i) {
        if (done[i] || after + 1e-9 < cl.screenshots[i].at) continue;
        done[i] = true;
        if (Scene* s = app.scene()) {
            std::string e = writeScreenshot(*s, cl.width, cl.height, cl.screenshots[i].file);
            if (!e.empty()) std::fprintf(stderr, "wreckline: screenshot %s: %s\n", cl.screenshots[i].file.c_str(), e.c_str());
        }
    }
}

static int finishRun(GameApp& app, const CommandLine& cl) {
    if (!app.scenes().lastError().empty()) {
        std::fprintf(stderr, "wreckline: %s\n", app.scenes().lastError().c_str());
        return 1;
    }
    if (cl.reportJson) std::printf("%s\n", runReportJson(app).c_str());
    return 0;
}

static int runReplay(const CommandLine& cl) {
    std::string err;
    auto replay = Replay::load(cl.replayFile, err);
    if (!replay) {
        std::fprintf(stderr, "wreckline: %s\n", err.c_str());
        return 1;
    }
    if (!replay->cutShort.empty()) std::fprintf(stderr, "wreckline: %s\n", replay->cutShort.c_str());
    GameOptions o = optionsFrom(cl, true);
    o.seed = replay->seed;
    o.memoryPrefs = true;  // a replay never touches the player's saves
    GameApp app(o);
    Prefs& prefs = *app.services().prefs;
    for (auto& e : replay->prefs)
        if (std::string bad = prefs.setEntry(e); !bad.empty())
            std::fprintf(stderr, "wreckline: %s: saved setting %s; left out\n", cl.replayFile.c_str(), bad.c_str());
    err = app.start(replay->scene);
    if (!err.empty()) {
        std::fprintf(stderr, "wreckline: scene %d cannot load: %s\n", replay->scene, err.c_str());
        return 1;
    }
    std::vector<bool> shots(cl.screenshots.size(), false);
    for (size_t f = 0; f < replay->frameCount() && !app.quit(); ++f) {
        app.frame(replay->input(f));
        takeScreenshots(app, cl, shots, app.secondsRun());
    }
    return finishRun(app, cl);
}

// The first scene, with a recording from its first frame when asked; false (and a message) when
// either cannot start.
static bool startRun(const CommandLine& cl, GameApp& app, std::unique_ptr<ReplayRecorder>& rec) {
    int scene = firstScene(cl, app);
    if (!cl.recordFile.empty()) {
        std::string e;
        rec = std::make_unique<ReplayRecorder>(cl.recordFile, cl.seed, scene, *app.services().prefs, e);
        if (!rec->ok()) {
            std::fprintf(stderr, "wreckline: %s\n", e.c_str());
            return false;
        }
        app.setRecorder(rec.get());
    }
    std::string err = app.start(scene);
    if (!err.empty()) {
        std::fprintf(stderr, "wreckline: scene %d cannot load: %s\n", scene, err.c_str());
        return false;
    }
    return true;
}

int runHeadless(const CommandLine& cl) {
    if (!cl.replayFile.empty()) return runReplay(cl);
    GameApp app(optionsFrom(cl, true));
    std::unique_ptr<ReplayRecorder> rec;
    if (!startRun(cl, app, rec)) return 1;
    const double dt = 1.0 / cl.fps;
    const uint64_t frames = uint64_t(std::llround(double(cl.seconds) * cl.fps));
    std::vector<bool> shots(cl.screenshots.size(), false);
    FrameInput in;
    in.dt = float(dt);
    for (uint64_t f = 0; f < frames && !app.quit(); ++f) {
        scriptedButtons(in, cl.buttons, double(f) * dt, dt);
        app.frame(in);
        takeScreenshots(app, cl, shots, double(f + 1) * dt);
    }
    app.setRecorder(nullptr);
    return finishRun(app, cl);
}

int runWindow(const CommandLine& cl) {
    GameApp app(optionsFrom(cl, false));
    std::unique_ptr<ReplayRecorder> rec;
    if (!startRun(cl, app, rec)) return 1;
    WindowOptions w;
    w.width = cl.width;
    w.height = cl.height;
    int code = runWindowed(app, w);
    app.setRecorder(nullptr);
    rec.reset();  // the recording ends with the window
    if (code == 0 && cl.reportJson) std::printf("%s\n", runReportJson(app).c_str());
    return code;
}

}  // namespace wl
