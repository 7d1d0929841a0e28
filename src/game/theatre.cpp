/*
 * Plays a recorded run through a ReplayPlayer and steers it: pausing, stepping, seeking, speed,
 * camera and clip export. Opening loads the recording, builds the player and gathers the jump
 * moments from its events. The controls mostly change state such as target_, paused_ and clock_,
 * and update does the lengthy work within its budget: a clip first, then a seek, else playing.
 * clock_ has to agree with the player's frame when playing resumes, so pauses, steps and finished
 * seeks set it back to time().
 */
#include "game/theatre.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace wl {

namespace {

double clampd(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

std::unique_ptr<Theatre> Theatre::open(const std::string& file, ReplayPlayerOptions options, std::string& error) {
    auto loaded = Replay::load(file, error);
    if (!loaded) return nullptr;
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<Theatre> t(new Theatre());
    t->file_ = file;
    t->replay_ = std::make_shared<const Replay>(std::move(*loaded));
    // Set before the copy, so the player and later clips both get options that name this file.
    options.file = file;
    t->options_ = options;
    t->player_ = ReplayPlayer::open(t->replay_, options, error);
    if (!t->player_) return nullptr;
    // A game at the run's start made now, while the theatre opens: the first seek back uses it.
    t->player_->prepare();
    const Replay& r = *t->replay_;
    int32_t biggest = 0;
    for (const ReplayEvent& e : r.events) {
        // An event is placed at the end of its frame: one in frame 0 gets secondsAt(1).
        const double at = t->player_->secondsAt(size_t(e.frame) + 1);
        t->marks_.push_back({at, e.kind, e.value});
        if (e.kind == "fracture" && t->firstFracture_ < 0) t->firstFracture_ = at;
        // Strictly greater, so among equal hits the earliest in the list stays.
        if (e.kind == "hit" && e.value > biggest) {
            biggest = e.value;
            t->biggestHit_ = at;
        }
        if (e.kind == "best") {
            t->bestMoment_ = at;
            t->bestPoints_ = e.value;
        }
    }
    // The clip's range starts around the best moment, else at the start.
    const double len = t->length();
    const double around = t->bestMoment_ >= 0 ? t->bestMoment_ : 1.5;
    // A best moment at 10 s of a long run gives 8.5 to 12.5; without one the range is 0 to 4, cut
    // to the run's length.
    t->clipFrom_ = clampd(around - 1.5, 0, len);
    t->clipTo_ = clampd(t->clipFrom_ + 4, 0, len);
    if (t->clipTo_ <= t->clipFrom_) t->clipFrom_ = 0, t->clipTo_ = len;
    return t;
}

void Theatre::setPaused(bool p) {
    paused_ = p;
    clock_ = time();
}

void Theatre::setSpeedIndex(int i) {
    speed_ = std::clamp(i, 0, kSpeedCount - 1);
    clock_ = time();
}

void Theatre::seekToFrame(size_t frame) {
    frame = std::min(frame, frameCount());
    if (frame == player_->played()) {
        target_.reset();
        clock_ = time();
        return;
    }
    // Progress of a seek back counts from frame 0, where the replay starts over; a seek on counts
    // from the present frame.
    seekFrom_ = frame < player_->played() ? 0 : player_->played();
    target_ = frame;
}

void Theatre::seekTo(double seconds) { seekToFrame(player_->framesAt(clampd(seconds, 0, length()))); }

void Theatre::stepForward() {
    setPaused(true);
    target_.reset();
    player_->step();
    clock_ = time();
}

void Theatre::stepBack() {
    setPaused(true);
    // A pending target counts as the present frame, so two quick presses at frame 50 lead to 48,
    // not 49.
    const size_t now = target_ ? *target_ : player_->played();
    if (now > 0) seekToFrame(now - 1);
}

double Theatre::seekProgress() const {
    if (!target_) return 1;
    // Going from frame 100 to 300, frame 150 gives 50 / 200 = 0.25. A seek to frame 0 has no span
    // to divide by.
    const double span = double(*target_) - double(seekFrom_);
    if (span <= 0) return player_->played() >= *target_ ? 1 : 0;
    return clampd((double(player_->played()) - double(seekFrom_)) / span, 0, 1);
}

void Theatre::jumpTo(double moment) {
    if (moment < 0) return;
    // seekTo clamps, so a moment at 0.3 s lands at 0 and not at -0.2.
    seekTo(moment - kLeadIn);
    paused_ = false;
}

const CrashTally* Theatre::tally() {
    Scene* s = game().scene();
    return s ? s->find<CrashTally>() : nullptr;
}

Vec2 Theatre::cameraCentre() {
    Scene* s = game().scene();
    Camera* cam = s ? mainCamera(*s) : nullptr;
    if (cam) {
        // Takes over the run's zoom too. zoom divides by halfHeight_, so a size near zero is
        // replaced.
        halfHeight_ = cam->orthographicSize > 1e-4f ? cam->orthographicSize : 17;
        return cam->object().position().xy();
    }
    return centre_;
}

void Theatre::setFreeCamera(bool on) {
    // A free camera starts where the run's camera is.
    if (on && !free_) centre_ = cameraCentre();
    free_ = on;
}

std::optional<Renderer::ViewOverride> Theatre::view() const {
    if (!free_) return std::nullopt;
    return Renderer::ViewOverride{centre_, halfHeight_};
}

void Theatre::pan(float dx, float dy, int height) {
    setFreeCamera(true);
    if (height <= 0) return;
    // The screen's height covers 2 * halfHeight_ world units: 34 / 720 is about 0.047 per pixel.
    // The centre moves against the drag so the scene follows the pointer; y has the other sign
    // because screen y points down.
    const float perPixel = 2 * halfHeight_ / float(height);
    centre_.x -= dx * perPixel;
    centre_.y += dy * perPixel;
}

void Theatre::zoom(float factor, Vec2 at, int width, int height) {
    setFreeCamera(true);
    if (!(factor > 0) || width <= 0 || height <= 0) return;
    // The world point under `at` stays under it.
    const float perPixel = 2 * halfHeight_ / float(height);
    const Vec2 offset{(at.x - float(width) * 0.5f) * perPixel, -(at.y - float(height) * 0.5f) * perPixel};
    const float next = std::clamp(halfHeight_ / factor, 1.0f, 400.0f);
    // Factor 2 takes 17 to 8.5, so k = 0.5: a point 10 units right of the centre has to end up 5
    // units from it, and the centre moves 5. Already at a limit, k is 1 and nothing moves.
    const float k = next / halfHeight_;
    centre_ = {centre_.x + offset.x * (1 - k), centre_.y + offset.y * (1 - k)};
    halfHeight_ = next;
}

void Theatre::setClipFrom(double t) {
    clipFrom_ = clampd(t, 0, length());
    // The end gives way: a start set to 5 with the end at 4 moves the end to 7, or to the run's
    // end if that is sooner.
    if (clipTo_ <= clipFrom_) clipTo_ = clampd(clipFrom_ + 2, 0, length());
}

void Theatre::setClipTo(double t) {
    clipTo_ = clampd(t, 0, length());
    if (clipTo_ <= clipFrom_) clipFrom_ = clampd(clipTo_ - 2, 0, length());
}

void Theatre::startClip(const std::string& folder) {
    if (clip_) return;
    ClipRequest req;
    req.from = clipFrom_;
    req.to = clipTo_;
    req.speed = speed();
    req.width = kClipSizes[clipSize_][0];
    req.height = kClipSizes[clipSize_][1];
    req.view = view();
    req.interface = interface_;
    // wreckline-<recording>-<start>s[-x0.25].gif in the pictures folder, or a folder of PNGs.
    const std::string dir = folder.empty() ? picturesFolder() : folder;
    std::string stem = "wreckline-" + std::filesystem::path(file_).stem().string() + "-" +
                       std::to_string(int(std::lround(clipFrom_ * 10))) + "ds";
    if (speed_ != kNormalSpeed) stem += "-x" + std::to_string(speed()).substr(0, 6);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    req.path = clipGif_ ? dir + "/" + stem + ".gif" : dir + "/" + stem + "/" + stem + ".png";
    // Both the file and a folder of that stem must be free; otherwise -2, -3 and so on are tried,
    // so earlier clips are not overwritten.
    for (int n = 2; std::filesystem::exists(req.path, ec) || std::filesystem::exists(dir + "/" + stem, ec); ++n) {
        const std::string s = stem + "-" + std::to_string(n);
        req.path = clipGif_ ? dir + "/" + s + ".gif" : dir + "/" + s + "/" + s + ".png";
        if (!std::filesystem::exists(req.path, ec) && !std::filesystem::exists(dir + "/" + s, ec)) break;
    }
    clipPath_ = clipGif_ ? req.path : std::filesystem::path(req.path).parent_path().string();
    clipMessage_.clear();
    clip_ = std::make_unique<ClipExport>(replay_, options_, req);
}

void Theatre::cancelClip() {
    if (!clip_) return;
    clip_.reset();
    clipMessage_ = "cancelled";
}

void Theatre::update(double realDt, double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto spent = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };

    if (clip_) {
        // A picture at a time until the budget is spent; the view goes on showing the run.
        while (spent() < budgetMs && clip_->work(1)) {
        }
        if (clip_->finished()) {
            // TheatreView compares this with "saved" and "cancelled" to choose a translated text,
            // so the words must match there.
            clipMessage_ = clip_->error().empty() ? std::string("saved") : clip_->error();
            clip_.reset();
        }
    }
    // Handled before the pause check, so a seek also runs while paused, and playing waits until it
    // is done.
    if (target_) {
        while (spent() < budgetMs && player_->played() != *target_) player_->seek(*target_, 16);
        if (!player_->error().empty()) target_.reset();
        if (target_ && player_->played() == *target_) {
            target_.reset();
            clock_ = time();
            // The next seek back starts at once too (this one may have used the game made ahead).
            player_->prepare();
        }
        return;
    }
    if (paused_) return;
    if (player_->atEnd()) {
        paused_ = true;
        return;
    }
    // A stall of 2 s counts as 0.25 s, so the run does not leap ahead. At slow speeds the
    // fractions add up here until a whole frame is due.
    clock_ += clampd(realDt, 0, 0.25) * speed();
    const size_t want = player_->framesAt(clock_);
    while (player_->played() < want && spent() < budgetMs) player_->step();
    // Too slow to keep up: time waits for the game rather than skipping frames unseen.
    if (player_->played() < want) clock_ = time();
    if (player_->atEnd()) paused_ = true;
}

}  // namespace wl
