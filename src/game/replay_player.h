#pragma once
// Plays a recording in a game of its own, frame by frame, as GameApp::frame runs every frame: the
// recorded saves in memory, the random numbers, clock and input the run began with, then each
// recorded frame's input. Seeking plays from the start again (or on from where it is), so a seek
// lands on exactly the state playing up to that frame gives; the game keeps no snapshots, because
// a scene's running routines and physics contacts cannot be copied faithfully.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/game_app.h"
#include "game/replay.h"

namespace wl {

struct ReplayPlayerOptions {
    std::string dataDir;   // the game's data folder (empty: as GameApp finds it)
    std::string ads;       // the stand-in ad host, as on the command line (empty: the one recorded, else the setting)
    std::string dataHash;  // this game's data hash; a recording with another one is refused
    std::string file;      // the recording's name, for messages
};

// Empty when `replay` may be played with data of hash `hash`, else why not (naming `file`). A
// recording without a hash was made before recordings carried one and is played.
std::string checkDataHash(const Replay& replay, const std::string& hash, const std::string& file);

class ReplayPlayer {
  public:
    // Null, with `error`, when the recording cannot be played here (other data, the scene does not load).
    static std::unique_ptr<ReplayPlayer> open(std::shared_ptr<const Replay> replay, ReplayPlayerOptions options,
                                              std::string& error);

    const Replay& replay() const { return *replay_; }
    GameApp& app() { return *app_; }
    // Saved settings of the recording this game could not take (each "KEY: why").
    const std::vector<std::string>& warnings() const { return warnings_; }

    size_t frameCount() const { return replay_->frameCount(); }
    // Frames played so far (0: none, the state the run began in).
    size_t played() const { return played_; }
    bool atEnd() const { return played_ >= frameCount(); }
    // Plays the next frame; false at the end.
    bool step();
    // Goes to the state after `frame` frames (clamped to the recording), from the start again when
    // that lies behind. Plays at most `budget` frames in this call (0: as many as it takes); true once
    // it is there. A game that cannot be made again leaves the error in `error` and returns true.
    bool seek(size_t frame, size_t budget = 0);
    const std::string& error() const { return error_; }
    // Makes a game at the state the run began in ahead of need (in a moment of rest), so the next
    // seek back need not wait for one to be made.
    void prepare();

    // Seconds of the run after `frames` frames (the sum of their time steps).
    double secondsAt(size_t frames) const { return seconds_[frames < seconds_.size() ? frames : seconds_.size() - 1]; }
    double length() const { return seconds_.back(); }
    // The frames played when `seconds` of the run have passed: the last frame that ends by then.
    size_t framesAt(double seconds) const;

  private:
    ReplayPlayer(std::shared_ptr<const Replay> replay, ReplayPlayerOptions options);
    // A new game at the state the run began in (the one prepared, if there is one).
    bool restart(std::string& error);
    std::unique_ptr<GameApp> fresh(std::vector<std::string>& warnings, std::string& error) const;

    std::shared_ptr<const Replay> replay_;
    ReplayPlayerOptions options_;
    std::unique_ptr<GameApp> app_, spare_;
    std::vector<std::string> spareWarnings_;
    size_t played_ = 0;
    std::vector<double> seconds_;
    std::vector<std::string> warnings_;
    std::string error_;
};

}  // namespace wl
