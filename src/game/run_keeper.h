#pragma once
// Keeps every run of the level scene as a recording in the player's data folder (see KeptRuns for
// which are kept): from the frame the level loads to the frame it is left (a restart, the menu, the
// game closing), or ten seconds after the finish. A recording begins in the middle of a session,
// so it carries the state the game was in when the level was entered (ReplayStart), the data
// folder's hash, and the crash's moments as they come (hits, fractures, lost parts, and each new
// best moment); it ends with the run's entry in the list.
// GameApp::frame calls it around each frame (GameApp::setKeeper).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/replay.h"
#include "run/kept_runs.h"

namespace wl {

class GameApp;
class Scene;

class RunKeeper {
  public:
    struct Options {
        std::string folder;                // where the recordings go (KeptRuns::folderFor)
        std::function<int64_t()> now;      // seconds since 1970; the system clock when empty
        double afterFinishSeconds = 10;    // how long a finished run goes on being recorded
        double maxSeconds = 30 * 60;       // a run is recorded for at most this long
    };

    RunKeeper(GameApp& app, Options options);
    // Ends the run in progress, as the game closing does.
    ~RunKeeper();
    RunKeeper(const RunKeeper&) = delete;
    RunKeeper& operator=(const RunKeeper&) = delete;

    // GameApp::start, before it loads a scene at once (a game started in the level).
    void beforeStart(int sceneIndex);
    // Around each frame: before its input is fed, after it is fed (the frame is written), after it ran.
    void beforeFeed();
    void fed(float dt);
    void ran();
    // A load, once the old scene is gone and before the new one is built: a recording of the level
    // starts from the state the game is in here (the old scene's removal may have changed the time
    // scale or the saves).
    void loading(int sceneIndex);
    // Ends the run in progress now (the game closes).
    void close();

    // The recording of the run in progress (its frames so far can already be played), empty when none.
    std::string currentPath() const;
    // The recording of the level in progress: currentPath(), or once its recording has ended (ten
    // seconds after the finish) the kept one; empty outside a level.
    std::string levelRunPath() const { return sceneRun_; }
    // The entry of the last run that was kept (file empty when none yet).
    const KeptRun& lastKept() const { return lastKept_; }
    KeptRuns& runs() { return runs_; }
    // This game's data folder hash, worked out once.
    const std::string& dataHash();

  private:
    enum class Expect { none, startNow, loadInFrame };
    void begin(bool loadsInFirstFrame);
    void end();
    int64_t now() const;

    GameApp& app_;
    Options options_;
    KeptRuns runs_;
    std::unique_ptr<ReplayRecorder> rec_;
    std::string file_;
    Scene* scene_ = nullptr;  // the level being recorded, once it is loaded
    bool begun_ = false;      // the recorder was made for the level in progress (even if it failed)
    Expect expect_ = Expect::none;  // a load of the level is coming
    std::vector<std::string> prior_;  // the buttons held before the frame the level loads in
    float firstDt_ = 0;             // that frame's step, written once the recording begins
    bool played_ = false;
    double startSeconds_ = 0, finishSeconds_ = -1;
    size_t momentsWritten_ = 0;
    int32_t bestMoment_ = 0;
    std::string sceneRun_;  // the recording of the level scene in progress, also once it has ended
    bool hashDone_ = false;
    std::string hash_;
    KeptRun lastKept_;
};

}  // namespace wl
