#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/command_line.h"
#include "game/game_app.h"
#include "game/clip_export.h"
#include "game/data_hash.h"
#include "game/replay.h"
#include "game/replay_player.h"
#include "game/run_keeper.h"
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

// This game's data folder hash, for recordings to carry and to be checked against.
static std::string gameDataHash(const CommandLine& cl) {
    std::string err;
    std::string hash = dataFolderHash(cl.dataDir.empty() ? GameApp::findDataDir() : cl.dataDir, err);
    if (!err.empty()) std::fprintf(stderr, "wreckline: the data folder's hash: %s\n", err.c_str());
    return hash;
}

static int makeClip(const CommandLine& cl, std::shared_ptr<const Replay> replay, ReplayPlayerOptions po) {
    ClipRequest req;
    req.from = cl.clipFrom;
    req.to = cl.clipTo;
    req.speed = cl.clipSpeed;
    req.fps = cl.clipFps;
    req.width = cl.sizeGiven ? cl.width : 640;
    req.height = cl.sizeGiven ? cl.height : 360;
    req.path = cl.clipFile;
    ClipExport clip(std::move(replay), std::move(po), req);
    while (clip.work(8)) {
    }
    if (!clip.error().empty()) {
        std::fprintf(stderr, "wreckline: clip %s: %s\n", cl.clipFile.c_str(), clip.error().c_str());
        return 1;
    }
    std::fprintf(stderr, "wreckline: wrote %zu pictures (%.2f to %.2f s at %gx) to %s\n", clip.picturesTotal(),
                 clip.request().from, clip.request().to, clip.request().speed,
                 clip.files().size() == 1 ? clip.files()[0].c_str() : (clip.files().front() + " ...").c_str());
    return 0;
}

static int runReplay(const CommandLine& cl) {
    std::string err;
    auto loaded = Replay::load(cl.replayFile, err);
    if (!loaded) {
        std::fprintf(stderr, "wreckline: %s\n", err.c_str());
        return 1;
    }
    if (!loaded->cutShort.empty()) std::fprintf(stderr, "wreckline: %s\n", loaded->cutShort.c_str());
    auto replay = std::make_shared<const Replay>(std::move(*loaded));
    ReplayPlayerOptions po;
    po.dataDir = cl.dataDir;
    po.ads = cl.ads;
    po.dataHash = replay->start.dataHash.empty() ? std::string() : gameDataHash(cl);
    po.file = cl.replayFile;
    if (!cl.clipFile.empty()) return makeClip(cl, replay, po);
    auto player = ReplayPlayer::open(replay, po, err);
    if (!player) {
        std::fprintf(stderr, "wreckline: %s\n", err.c_str());
        return 1;
    }
    for (auto& bad : player->warnings())
        std::fprintf(stderr, "wreckline: %s: saved setting %s; left out\n", cl.replayFile.c_str(), bad.c_str());
    GameApp& app = player->app();
    std::vector<bool> shots(cl.screenshots.size(), false);
    const double start = app.secondsRun();
    while (!app.quit() && player->step()) takeScreenshots(app, cl, shots, app.secondsRun() - start);
    return finishRun(app, cl);
}

// The first scene, with a recording from its first frame when asked; false (and a message) when
// either cannot start.
static bool startRun(const CommandLine& cl, GameApp& app, std::unique_ptr<ReplayRecorder>& rec) {
    int scene = firstScene(cl, app);
    if (!cl.recordFile.empty()) {
        std::string e;
        ReplayStart st;
        st.dataHash = gameDataHash(cl);
        rec = std::make_unique<ReplayRecorder>(cl.recordFile, cl.seed, scene, *app.services().prefs, st, e);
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

// The level's runs kept in the data folder beside the saved preferences (none when they are kept
// in memory only).
static std::unique_ptr<RunKeeper> keepRuns(GameApp& app) {
    const std::string& prefsFile = app.services().prefs->filePath();
    if (prefsFile.empty()) return nullptr;
    RunKeeper::Options o;
    o.folder = KeptRuns::folderFor(std::filesystem::path(prefsFile).parent_path().string());
    auto keeper = std::make_unique<RunKeeper>(app, o);
    app.setKeeper(keeper.get());
    return keeper;
}

int runHeadless(const CommandLine& cl) {
    if (!cl.replayFile.empty()) return runReplay(cl);
    GameApp app(optionsFrom(cl, true));
    std::unique_ptr<RunKeeper> keeper = cl.keepRuns ? keepRuns(app) : nullptr;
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
    if (keeper) keeper->close();
    app.setKeeper(nullptr);
    return finishRun(app, cl);
}

int runWindow(const CommandLine& cl) {
    GameApp app(optionsFrom(cl, false));
    std::unique_ptr<RunKeeper> keeper = keepRuns(app);
    std::unique_ptr<ReplayRecorder> rec;
    if (!startRun(cl, app, rec)) return 1;
    WindowOptions w;
    w.width = cl.width;
    w.height = cl.height;
    w.keeper = keeper.get();
    w.theatreFile = cl.theatreFile;
    w.ads = cl.ads;
    int code = runWindowed(app, w);
    app.setRecorder(nullptr);
    rec.reset();  // the recording ends with the window
    if (keeper) keeper->close();
    app.setKeeper(nullptr);
    if (code == 0 && cl.reportJson) std::printf("%s\n", runReportJson(app).c_str());
    return code;
}

}  // namespace wl
