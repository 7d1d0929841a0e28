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
#include "engine/ui/canvas.h"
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

// Where an interface object is drawn, as a touch position (pixels, origin bottom-left), among the
// canvases of the active scene and of the objects kept across loads (those lie on top).
static bool tapPoint(GameApp& app, const std::string& path, int width, int height, Vec2& out) {
    for (Scene* s : {&app.scenes().persistent(), app.scene()}) {
        SceneObject* o = s ? s->findPath(path) : nullptr;
        if (!o) continue;
        for (Canvas* c : s->findAll<Canvas>()) {
            UiBox box;
            if (!c->screenRect(*o, width, height, box)) continue;
            out = {(box.x0 + box.x1) * 0.5f, float(height) - (box.y0 + box.y1) * 0.5f};
            return true;
        }
    }
    return false;
}

// The touches of the scripted taps for the frame [t, t + dt), added to the frame's own: down in the
// first frame that reaches a tap's time, up in the frame after it (however long that one is), where
// the object was drawn. `down[i]` is where tap i went down; x -1 before, -2 once it has lifted.
static void scriptedTaps(GameApp& app, FrameInput& in, const CommandLine& cl, std::vector<Vec2>& down, double t,
                         double dt) {
    for (size_t i = 0; i < cl.taps.size(); ++i) {
        const double at = cl.taps[i].at;
        const int id = 100 + int(i);
        if (down[i].x >= 0) {
            in.touches.push_back(Touch{id, down[i], Touch::Phase::Ended});
            down[i] = Vec2{-2, -2};
        } else if (down[i].x == -1 && at < t + dt - 1e-9) {
            Vec2 p;
            if (tapPoint(app, cl.taps[i].path, in.screenWidth, in.screenHeight, p)) {
                down[i] = p;
                in.touches.push_back(Touch{id, p, Touch::Phase::Began});
            } else {
                down[i] = Vec2{-2, -2};
                std::fprintf(stderr, "wreckline: --click %s at %g s: nothing of that name is shown\n",
                             cl.taps[i].path.c_str(), at);
            }
        }
    }
}

// The screenshots asked for, each taken once the run has passed its time.
class Screenshots {
public:
    explicit Screenshots(const CommandLine& cl) : cl_(cl), done_(cl.screenshots.size(), false) {}

    void after(GameApp& app, double seconds) {
        for (size_t i = 0; i < cl_.screenshots.size(); ++i) {
            if (done_[i] || seconds + 1e-9 < cl_.screenshots[i].at) continue;
            done_[i] = true;
            Scene* s = app.scene();
            std::string e = s ? writeScreenshot(*s, cl_.width, cl_.height, cl_.screenshots[i].file) : "no scene to draw";
            if (!e.empty()) fail("screenshot " + cl_.screenshots[i].file + ": " + e);
        }
    }
    // Those whose time the run never reached are failures too; true when every one was written.
    bool finish(double seconds) {
        for (size_t i = 0; i < cl_.screenshots.size(); ++i)
            if (!done_[i]) {
                char when[96];
                std::snprintf(when, sizeof when, " at %g s was not taken: the run ended at %g s",
                              double(cl_.screenshots[i].at), seconds);
                fail("screenshot " + cl_.screenshots[i].file + when);
            }
        return ok_;
    }

private:
    void fail(const std::string& what) {
        std::fprintf(stderr, "wreckline: %s\n", what.c_str());
        ok_ = false;
    }
    const CommandLine& cl_;
    std::vector<bool> done_;
    bool ok_ = true;
};

// The end of a run: the recording closed, the report printed. Non-zero when the scene failed, the
// recording or a screenshot could not be written.
static int finishRun(GameApp& app, const CommandLine& cl, bool ok, ReplayRecorder* rec) {
    app.setRecorder(nullptr);
    if (rec) {
        std::string e = rec->finish();
        if (!e.empty()) {
            std::fprintf(stderr, "wreckline: recording: %s\n", e.c_str());
            ok = false;
        }
    }
    if (!app.scenes().lastError().empty()) {
        std::fprintf(stderr, "wreckline: %s\n", app.scenes().lastError().c_str());
        return 1;
    }
    if (cl.reportJson) std::printf("%s\n", runReportJson(app).c_str());
    return ok ? 0 : 1;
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
    req.width = cl.wasGiven("--size") ? cl.width : 640;
    req.height = cl.wasGiven("--size") ? cl.height : 360;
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
    if (auto ignored = ignoredByReplay(cl); !ignored.empty()) {
        std::string list;
        for (auto& o : ignored) list += (list.empty() ? "" : ", ") + o;
        std::fprintf(stderr, "wreckline: --replay plays the recording as it was made; ignoring %s\n", list.c_str());
    }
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
    Screenshots shots(cl);
    // A kept run's clock goes on from the session it was part of; screenshots count from its start.
    const double start = app.secondsRun();
    while (!app.quit() && player->step()) shots.after(app, app.secondsRun() - start);
    return finishRun(app, cl, shots.finish(app.secondsRun() - start), nullptr);
}

// The first scene, with a recording from its first frame when asked; false (and a message) when
// either cannot start.
static bool startRun(const CommandLine& cl, GameApp& app, std::unique_ptr<ReplayRecorder>& rec) {
    int scene = firstScene(cl, app);
    if (!cl.recordFile.empty()) {
        std::string e;
        ReplayStart st;
        st.dataHash = gameDataHash(cl);
        st.ads = adHostToName(app);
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
    Screenshots shots(cl);
    FrameInput in;
    in.dt = float(dt);
    in.screenWidth = cl.width;
    in.screenHeight = cl.height;
    std::vector<Vec2> tapped(cl.taps.size(), Vec2{-1, -1});
    uint64_t f = 0;
    for (; f < frames && !app.quit(); ++f) {
        scriptedButtons(in, cl.buttons, double(f) * dt, dt);
        in.touches.clear();
        scriptedTaps(app, in, cl, tapped, double(f) * dt, dt);
        app.frame(in);
        // A run asked to be recorded stops when its recording cannot be written.
        if (rec && !rec->ok()) {
            ++f;
            break;
        }
        shots.after(app, double(f + 1) * dt);
    }
    if (keeper) keeper->close();
    app.setKeeper(nullptr);
    return finishRun(app, cl, shots.finish(double(f) * dt), rec.get());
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
    // A scripted window run (buttons, clicks) plays its script against the real clock, and ends after
    // --seconds when that is given.
    std::vector<Vec2> tapped(cl.taps.size(), Vec2{-1, -1});
    if (!cl.buttons.empty() || !cl.taps.empty()) {
        w.script = [&](FrameInput& in) {
            const double t = app.secondsRun();
            FrameInput scripted = in;
            scriptedButtons(scripted, cl.buttons, t, in.dt);
            in.held.insert(in.held.end(), scripted.held.begin(), scripted.held.end());
            scriptedTaps(app, in, cl, tapped, t, in.dt);
        };
    }
    if (cl.wasGiven("--seconds")) w.stopAfter = cl.seconds;
    int code = runWindowed(app, w);
    // The recording and the kept run end with the window.
    if (keeper) keeper->close();
    app.setKeeper(nullptr);
    if (code != 0) {
        app.setRecorder(nullptr);
        return code;
    }
    return finishRun(app, cl, true, rec.get());
}

}  // namespace wl
