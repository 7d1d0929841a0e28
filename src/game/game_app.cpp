#include "game/game_app.h"

#include <unistd.h>

#include <filesystem>

#include "engine/audio/clip_library.h"
#include "engine/physics/physics_types.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "game/game_types.h"
#include "game/replay.h"
#include "game/run_keeper.h"
#include "run/pref_keys.h"
#include "services/service_settings.h"

namespace wl {

std::string GameApp::findDataDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "data";
        if (std::filesystem::exists(beside / "scenes", ec)) return beside.string();
    }
#ifdef WRECKLINE_SOURCE_DATA
    return WRECKLINE_SOURCE_DATA;
#else
    return "data";
#endif
}

GameApp::GameApp(GameOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) options_.dataDir = findDataDir();
    services_.dataDir = options_.dataDir;
    services_.headless = options_.headless;
    services_.random.reseed(options_.seed);
    if (!options_.memoryPrefs) {
        std::string dir = options_.prefsDir.empty() ? Prefs::defaultDir() : options_.prefsDir;
        services_.prefs = std::make_unique<Prefs>(dir, &services_.log, keys::table);
    }
    registerGameTypes(services_.types);
    // Sprites and clips first: scene files are checked against their names.
    std::string err = loadSpriteLibrary(services_);
    if (!err.empty()) dataError_ = err;
    loadClipLibrary(services_);
    audio_ = AudioSystem::create(!options_.headless);
    // Without a device nobody hears the clips: until something asks how loud a frame was, the
    // voices need only their lengths.
    if (!audio_->hasDevice())
        if (ClipLibrary* lib = clipLibrary(services_)) lib->deferSynthesis(true);
    err = loadPhysicsMaterialNames(services_);
    if (!err.empty() && dataError_.empty()) dataError_ = err;
    scenes_ = std::make_unique<SceneManager>(services_);
    platform_ = std::make_unique<Platform>(
        services_, platformOptions(*services_.prefs, services_.log, options_.headless, options_.ads));
    content_ = std::make_unique<ContentLoader>(services_, options_.dataDir);
    scenes_->setLoadHook([this](int index) {
        if (keeper_) keeper_->loading(index);
    });
    scenes_->setLoader([this](Scene& scene, int index) -> std::string {
        const char* path = ContentLoader::scenePath(index);
        if (!path) return "there is no scene with build index " + std::to_string(index);
        return content_->loadScene(scene, path);
    });
}

GameApp::~GameApp() {
    audio_.reset();
    // Scenes hold components that the content loader's templates describe: scenes go first.
    scenes_.reset();
    content_.reset();
    platform_.reset();
    // What the last frame (or the scenes' removal) changed.
    services_.prefs->flush();
}

std::string GameApp::start(int sceneIndex) {
    // Running on with other physics or missing pictures would report a broken data file as success.
    if (!dataError_.empty()) return dataError_;
    if (keeper_) keeper_->beforeStart(sceneIndex);
    return scenes_->loadNow(sceneIndex);
}

void GameApp::frame(const FrameInput& in) {
    screenWidth_ = in.screenWidth;
    screenHeight_ = in.screenHeight;
    // Replies that came in since the last frame are handed over before anything runs.
    platform_->pump();
    if (keeper_) keeper_->beforeFeed();
    feed_(*scenes_, services_.input, in);
    if (recorder_) recorder_->frame(in.dt, *this);
    if (keeper_) keeper_->fed(in.dt);
    scenes_->tick(in.dt);
    audio_->update(*scenes_);
    if (keeper_) keeper_->ran();
}

}  // namespace wl
