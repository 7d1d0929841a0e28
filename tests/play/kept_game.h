#pragma once
// The real game with its saves in a folder of its own and its level runs kept beside them (the
// window's way), driven frame by frame, for the tests of kept runs and the theatre.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "game/game_app.h"
#include "game/run_keeper.h"
#include "play/play_support.h"
#include "run/crash_tally.h"
#include "run/i_game_manager.h"

namespace wl::play {

// The game with its saves in a folder of its own and its runs kept beside them.
struct KeptGame {
    explicit KeptGame(const std::string& name) : dir(tempDir(name)) {
        GameOptions o;
        o.prefsDir = dir;
        app = std::make_unique<GameApp>(o);
        RunKeeper::Options k;
        k.folder = KeptRuns::folderFor(dir);
        k.now = [this] { return clock++; };
        keeper = std::make_unique<RunKeeper>(*app, k);
        app->setKeeper(keeper.get());
    }
    ~KeptGame() {
        app->setKeeper(nullptr);
        keeper.reset();
        app.reset();
        std::filesystem::remove_all(dir);
    }
    Prefs& prefs() { return *app->services().prefs; }
    void frames(int n, std::initializer_list<std::string_view> held = {}) {
        for (int i = 0; i < n; ++i) app->frame(FrameInput{.dt = kDt, .held = held});
    }
    // A tap where the interface object is drawn; false when it is not shown.
    bool tap(const std::string& path) {
        SceneObject* o = app->scene()->findPath(path);
        if (!o || !o->activeInHierarchy()) return false;
        for (Canvas* c : app->scene()->findAll<Canvas>()) {
            UiBox box;
            if (!c->screenRect(*o, kDefaultScreenWidth, kDefaultScreenHeight, box)) continue;
            const Vec2 at{(box.x0 + box.x1) * 0.5f, float(kDefaultScreenHeight) - (box.y0 + box.y1) * 0.5f};
            app->frame(FrameInput{.dt = kDt, .touches = {Touch{7, at, Touch::Phase::Began}}});
            app->frame(FrameInput{.dt = kDt, .touches = {Touch{7, at, Touch::Phase::Ended}}});
            return true;
        }
        return false;
    }
    IGameManager* gm() { return app->scene() ? app->scene()->find<IGameManager>() : nullptr; }
    std::string items() {
        CrashTally* t = app->scene() ? app->scene()->find<CrashTally>() : nullptr;
        return t ? t->items().json() : "no tally";
    }
    // Leaves the level as the menu button does; the next frame ends the run.
    void leave() {
        app->scenes().load(1);
        frames(1);
    }

    std::string dir;
    int64_t clock = 1700000000;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<RunKeeper> keeper;
};

}  // namespace wl::play
