#pragma once
// Recorded runs: every frame's time step, input and screen size, with the seed, the first scene and
// the saved preferences the run started with. Played back headless, a recording gives the same run
// exactly.
// The file format is described in docs/REPLAY.md.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/ui/frame_input.h"

namespace wl {

class GameApp;

// What a recording that begins in the middle of a session carries besides the seed (a kept run
// begins when a level is entered from the menu or restarted): the state the game was in when its
// first frame began, and the data it was made with. All of it is optional in the file; a recording
// made from the game's start has none of it but the data hash.
struct ReplayStart {
    std::string dataHash;  // the data folder's hash (dataFolderHash); empty: not recorded
    std::optional<Random::State> random;
    struct Clock {
        uint64_t frames = 0;  // Time::frameCount
        double seconds = 0;   // Time::unscaledTime
        float timeScale = 1, fixedDeltaTime = 0.02f;
    };
    std::optional<Clock> clock;
    std::vector<std::string> prior;  // the buttons held in the frame before the first
    bool loadInFirstFrame = false;   // the scene loads in the first frame's tick, as from another scene
    std::string ads;                 // the stand-in ad host the run had (desktop in a window), else empty
};

// A moment of the run, written after the frame it happened in: "hit", "fracture", "part" (the
// counters grew by `value`) and "best" (the largest single change of the crash score so far).
struct ReplayEvent {
    uint32_t frame = 0;  // 0-based frame of the recording
    std::string kind;
    int32_t value = 0;
};

class Replay {
public:
    uint64_t seed = 1;
    int scene = 2;
    std::vector<Prefs::Entry> prefs;
    std::vector<std::string> buttons;  // the declared button names, by number
    // Empty for a whole recording. For one cut short (no "end": the run was killed, the disk
    // filled up) it says where its complete frames stop; those frames are kept and play.
    std::string cutShort;
    ReplayStart start;
    std::vector<ReplayEvent> events;
    std::string result;  // a kept run's "result" line (its entry in the list of kept runs), else empty

    // Lines longer than this are refused (a file without line feeds is not read into memory whole).
    static constexpr size_t kMaxLine = size_t(1) << 20;
    static constexpr size_t kMaxButtons = 4096;

    // Reads a recording (a regular file only); nullopt and `error` ("FILE:LINE: what") when it is
    // not one.
    static std::optional<Replay> load(const std::string& path, std::string& error);

    size_t frameCount() const { return frames_.size(); }
    // Frame `i` as the game takes it (its button names point into `buttons`).
    FrameInput input(size_t i) const;
    // The time step of frame `i`.
    float dt(size_t i) const { return frames_.at(i).dt; }

private:
    // Frames are kept compactly: a 24-byte record each, their held buttons as numbers and their
    // touches in two shared lists (each frame's share ends where the next one's begins).
    struct Frame {
        float dt = 0, horizontal = 0;
        uint32_t heldEnd = 0, touchEnd = 0;
        uint16_t screenWidth = kDefaultScreenWidth, screenHeight = kDefaultScreenHeight;
        bool escape = false;
    };
    std::vector<Frame> frames_;
    std::vector<uint16_t> held_;
    std::vector<Touch> touches_;
};

class GameApp;

// The ad host a recording of this game has to name (`ReplayStart::ads`) so that its replay, a
// headless game, gets the same one: empty when that game would pick it by itself (a headless run's
// recording host), else the host (a window's desktop sheets, or one asked for with --ads).
std::string adHostToName(GameApp& app);

class ReplayRecorder {
public:
    // Writes the header at once; `error` is set when the file cannot be written.
    ReplayRecorder(const std::string& path, uint64_t seed, int scene, const Prefs& prefs, std::string& error);
    // The same, with what a recording that begins mid-session carries (see ReplayStart).
    ReplayRecorder(const std::string& path, uint64_t seed, int scene, const Prefs& prefs, const ReplayStart& start,
                   std::string& error);
    // Ends the file as finish() does, when that has not been done.
    ~ReplayRecorder();
    // One frame, after its input and screen size have been given to the app and before it runs.
    // Each frame's lines reach the file together before the frame runs, so a run that is killed
    // leaves a recording of its complete frames.
    void frame(float dt, GameApp& app);
    // A moment of a frame already written (one of a frame to come is left out).
    void event(const ReplayEvent& e);
    // A line of its own (a kept run's "result"); one without a line break only.
    void line(const std::string& text);
    size_t framesWritten() const { return frames_; }
    // Writes the last line and closes the file; the error (empty when all of it was written).
    std::string finish();
    bool ok() const { return file_ != nullptr && error_.empty(); }
    // The first write that failed ("cannot write FILE: reason"), empty while all went well.
    const std::string& error() const { return error_; }

private:
    void write(const std::string& text);

    std::string path_;
    std::FILE* file_ = nullptr;
    std::string error_;
    std::vector<std::string> known_;
    int screenWidth_ = 0, screenHeight_ = 0;  // the last size written
    size_t frames_ = 0;
};

}  // namespace wl
