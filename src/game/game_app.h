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
#include "engine/ui/frame_input.h"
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

class ReplayRecorder;
class RunKeeper;

class GameApp {
public:
    explicit GameApp(GameOptions options);
    ~GameApp();

    // Loads the scene with this build index at once. Returns an error text, empty on success.
    std::string start(int sceneIndex);
    // One whole frame, the only way the game is stepped: the screen size reaches the cameras and
    // canvases, the input is fed (with the on-screen buttons under the touches), the recorder (if
    // any) writes the frame as fed, the scenes run `in.dt` seconds, and the sound moves on.
    void frame(const FrameInput& in);
    // Frames run and their real seconds, summed as the scenes' clock sums them (every kind of run
    // reports these, so a run and its replay report the same).
    uint64_t framesRun() const { return services_.time.frameCount; }
    double secondsRun() const { return services_.time.unscaledTime; }
    // Each frame from now on is written to `recorder` (not owned; null stops).
    void setRecorder(ReplayRecorder* recorder) { recorder_ = recorder; }
    // Runs of the level scene are kept by `keeper` from now on (not owned; null stops).
    void setKeeper(RunKeeper* keeper) { keeper_ = keeper; }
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

    // The screen the last frame was shown on, in pixels (each frame's input brings its own: the
    // window's drawable size, a recording's, the default size headless).
    static constexpr int kDefaultScreenWidth = wl::kDefaultScreenWidth;
    static constexpr int kDefaultScreenHeight = wl::kDefaultScreenHeight;
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    static std::string findDataDir();

private:
    GameOptions options_;
    // A broken shipped data file (sprites, physics) found at start-up: nothing starts with it.
    std::string dataError_;
    Services services_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<ContentLoader> content_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Platform> platform_;
    int screenWidth_ = kDefaultScreenWidth, screenHeight_ = kDefaultScreenHeight;
    ReplayRecorder* recorder_ = nullptr;
    RunKeeper* keeper_ = nullptr;
    FrameFeed feed_;
};

}  // namespace wl
