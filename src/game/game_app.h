#pragma once
// The whole game without a window: services, scenes, content. The executable, the window loop, the
// tests of whole runs and the benchmarks all drive one of these.
#include <cstdint>
#include <memory>
#include <string>

#include "content/content_loader.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "platform/platform.h"

namespace wl {

struct GameOptions {
    std::string dataDir;   // empty: beside the executable, else the source tree's data/
    std::string prefsDir;  // empty: the user's data folder (or $WRECKLINE_PREFS)
    uint64_t seed = 1;
    bool headless = true;
    bool memoryPrefs = false;  // tests: keep preferences in memory only
    std::string ads;           // the stand-in ad host: on, off, desktop, record; empty: the setting
};

class GameApp {
public:
    explicit GameApp(GameOptions options);
    ~GameApp();

    // Loads the scene with this build index at once. Returns an error text, empty on success.
    std::string start(int sceneIndex);
    // One whole frame of `dt` seconds (input must already be fed for it).
    void frame(float dt);
    bool quit() const { return scenes_->quitRequested(); }

    Services& services() { return services_; }
    SceneManager& scenes() { return *scenes_; }
    ContentLoader& content() { return *content_; }
    // The mixer: a sound device in a window, the same mixer on frame time headless.
    AudioSystem& audio() { return *audio_; }
    // Web requests, the address handler, the ad host and network, analytics.
    Platform& platform() { return *platform_; }
    Scene* scene() { return scenes_->active(); }
    const GameOptions& options() const { return options_; }

    // The screen the frames are shown on, in pixels. Cameras and interface canvases lay out for it,
    // so it decides which control a touch lands on: the window sets it before every frame, a replay
    // sets the recorded one. Without a window it stays at the default size.
    static constexpr int kDefaultScreenWidth = 1280, kDefaultScreenHeight = 720;
    void setScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    static std::string findDataDir();

private:
    GameOptions options_;
    Services services_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<ContentLoader> content_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Platform> platform_;
    int screenWidth_ = kDefaultScreenWidth, screenHeight_ = kDefaultScreenHeight;
};

}  // namespace wl
