#pragma once
// The replay theatre: a recorded run played in a game of its own, with pause, one frame on or back,
// scrubbing, speeds from 1/16 to 4, the run's own camera or a free one (dragged and zoomed), jumps to
// the run's moments (its first fracture, its biggest hit, its best moment) and clips of a range.
// Seeks and clips go on in steps from update(), so the window stays live while they work.
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "game/clip_export.h"
#include "game/replay_player.h"
#include "run/crash_tally.h"

namespace wl {

class Theatre {
  public:
    static constexpr double kSpeeds[] = {1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1, 2, 4};
    static constexpr int kSpeedCount = int(std::size(kSpeeds));
    static constexpr int kNormalSpeed = 4;
    // A jump lands this long before the moment, so it is seen happening.
    static constexpr double kLeadIn = 0.5;

    // A moment of the run on its timeline (from the recording's events).
    struct Mark {
        double seconds = 0;
        std::string kind;  // hit, fracture, part, best
        int32_t value = 0;
    };

    // Null, with `error`, when the recording cannot be read or played here.
    static std::unique_ptr<Theatre> open(const std::string& file, ReplayPlayerOptions options, std::string& error);

    // Moves on by `realDt` seconds of the window's time: playing at the speed, or a seek, or a clip,
    // each within about `budgetMs` milliseconds of work.
    void update(double realDt, double budgetMs = 12);

    // The run's seconds shown now, and its length.
    double time() const { return player_->secondsAt(player_->played()); }
    double length() const { return player_->length(); }
    size_t frame() const { return player_->played(); }
    // The run's seconds after its first `frames` frames.
    double secondsAfter(size_t frames) const { return player_->secondsAt(frames); }
    size_t frameCount() const { return player_->frameCount(); }
    bool paused() const { return paused_; }
    void setPaused(bool p);
    void togglePause() { setPaused(!paused_); }
    // One frame on or back (pauses).
    void stepForward();
    void stepBack();
    // To the state after the last frame that ends by `seconds` (the play state stays as it is).
    void seekTo(double seconds);
    void seekToFrame(size_t frame);
    // Going to a seek's target, and how far along (0..1).
    bool seeking() const { return target_.has_value(); }
    double seekProgress() const;

    int speedIndex() const { return speed_; }
    double speed() const { return kSpeeds[speed_]; }
    void setSpeedIndex(int i);

    // The moments, and where the jumps go (-1: the run has no such moment).
    const std::vector<Mark>& marks() const { return marks_; }
    double firstFracture() const { return firstFracture_; }
    double biggestHit() const { return biggestHit_; }
    double bestMoment() const { return bestMoment_; }
    int32_t bestMomentPoints() const { return bestPoints_; }
    // Jumps a little before the moment and plays on.
    void jumpTo(double moment);

    // The itemised crash as far as the run has played, or null when the scene has none.
    const CrashTally* tally();
    // The game playing the run (its scene is drawn).
    GameApp& game() { return player_->app(); }
    const Replay& replay() const { return player_->replay(); }
    const std::string& file() const { return file_; }

    // The camera: the run's own, or a free one.
    bool freeCamera() const { return free_; }
    void setFreeCamera(bool on);
    // The view to draw with: nothing for the run's camera.
    std::optional<Renderer::ViewOverride> view() const;
    // A drag of `dx`, `dy` screen pixels (y down) on a screen `height` pixels tall; takes the camera.
    void pan(float dx, float dy, int height);
    // Zooms by `factor` (above 1: closer) about screen point `at` (y down) of a `width` x `height` screen.
    void zoom(float factor, Vec2 at, int width, int height);

    // The run's own interface (its score, buttons, dialogs) over it; off by default, the crash alone.
    bool interface() const { return interface_; }
    void setInterface(bool on) { interface_ = on; }

    // Clips: the range (run seconds), its size (kClipSizes) and format, then export.
    static constexpr int kClipSizes[][2] = {{320, 180}, {640, 360}, {1280, 720}};
    static constexpr int kClipSizeCount = 3;
    double clipFrom() const { return clipFrom_; }
    double clipTo() const { return clipTo_; }
    void setClipFrom(double t);
    void setClipTo(double t);
    int clipSize() const { return clipSize_; }
    void setClipSize(int i) { clipSize_ = (i % kClipSizeCount + kClipSizeCount) % kClipSizeCount; }
    bool clipGif() const { return clipGif_; }
    void setClipGif(bool gif) { clipGif_ = gif; }
    // Starts a clip of the range at the current speed into `folder` (empty: the pictures folder).
    void startClip(const std::string& folder = {});
    void cancelClip();
    const ClipExport* clip() const { return clip_.get(); }
    // What the last clip did ("Saved ...", or why not), for the window to show.
    const std::string& clipMessage() const { return clipMessage_; }
    const std::string& clipPath() const { return clipPath_; }

  private:
    Theatre() = default;
    Vec2 cameraCentre();

    std::unique_ptr<ReplayPlayer> player_;
    std::shared_ptr<const Replay> replay_;
    ReplayPlayerOptions options_;
    std::string file_;
    bool paused_ = false;
    int speed_ = kNormalSpeed;
    double clock_ = 0;  // the run's time playing has reached (may lie between two frames)
    std::optional<size_t> target_;
    size_t seekFrom_ = 0;
    std::vector<Mark> marks_;
    double firstFracture_ = -1, biggestHit_ = -1, bestMoment_ = -1;
    int32_t bestPoints_ = 0;
    bool free_ = false;
    bool interface_ = false;
    Vec2 centre_;
    float halfHeight_ = 17;
    double clipFrom_ = 0, clipTo_ = 0;
    int clipSize_ = 1;
    bool clipGif_ = true;
    std::unique_ptr<ClipExport> clip_;
    std::string clipMessage_, clipPath_;
};

}  // namespace wl
