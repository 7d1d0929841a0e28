#pragma once
// A clip of a recorded run: a range of its seconds played at a chosen speed, drawn at a chosen size
// into an animated GIF or a numbered PNG sequence. The clip is made in steps (work()), so a window
// can show its progress while it renders; it plays the run in a game of its own.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "game/replay_player.h"

namespace wl {

class GifWriter;

struct ClipRequest {
    double from = 0, to = 0;  // seconds of the run
    double speed = 1;         // the run's speed in the clip: 0.25 plays it four times slower
    int fps = 25;             // pictures per second of the clip
    int width = 640, height = 360;
    // ".gif": one animated image. ".png": a sequence beside it, NAME-0001.png, NAME-0002.png, ...
    std::string path;
    std::optional<Renderer::ViewOverride> view;  // a free camera; nothing: the run's own
    bool interface = true;                       // the run's interface drawn over it

    static constexpr double kMinSpeed = 1.0 / 16, kMaxSpeed = 4;
    // The pictures the clip has: its length in the clip's own time, at `fps` (at least one).
    size_t frames() const;
    // The run's time picture `k` shows.
    double timeOf(size_t k) const { return from + double(k) * speed / fps; }
    // Empty when the request can be made of a run `length` seconds long, else what is wrong.
    std::string check(double length) const;
};

// The user's pictures folder: XDG_PICTURES_DIR (from the environment, else user-dirs.dirs), else
// ~/Pictures; the game's clips go in a "Wreckline" folder inside it.
std::string picturesFolder();

class ClipExport {
  public:
    ClipExport(std::shared_ptr<const Replay> replay, ReplayPlayerOptions options, ClipRequest request);
    ~ClipExport();

    // Renders and writes up to `pictures` more pictures (playing the run up to each); false once
    // the clip is finished, whole or failed.
    bool work(size_t pictures = 1);
    bool finished() const { return finished_; }
    const std::string& error() const { return error_; }
    // 0..1: the frames played to reach the range and the pictures made.
    double progress() const;
    size_t picturesDone() const { return done_; }
    size_t picturesTotal() const { return total_; }
    // The files written (one GIF, or the PNGs).
    const std::vector<std::string>& files() const { return files_; }
    const ClipRequest& request() const { return request_; }

  private:
    void fail(std::string e);
    std::string picture(size_t k);

    ClipRequest request_;
    std::unique_ptr<ReplayPlayer> player_;
    std::unique_ptr<GifWriter> gif_;
    SurfacePtr surface_;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    size_t done_ = 0, total_ = 0, leadFrames_ = 0;
    bool finished_ = false;
    std::string error_;
    std::vector<std::string> files_;
};

}  // namespace wl
