#include "game/replay_player.h"

#include <algorithm>

namespace wl {

std::string checkDataHash(const Replay& replay, const std::string& hash, const std::string& file) {
    if (replay.start.dataHash.empty() || hash.empty() || replay.start.dataHash == hash) return {};
    return file + ": recorded with other game data (data " + replay.start.dataHash + ", this game has " + hash +
           "); it would play another run, so it is not played";
}

ReplayPlayer::ReplayPlayer(std::shared_ptr<const Replay> replay, ReplayPlayerOptions options)
    : replay_(std::move(replay)), options_(std::move(options)) {
    // The clock sums each frame's step in double, as the game's own clock does.
    seconds_.reserve(replay_->frameCount() + 1);
    double t = 0;
    seconds_.push_back(t);
    for (size_t i = 0; i < replay_->frameCount(); ++i) seconds_.push_back(t += double(replay_->dt(i)));
}

std::unique_ptr<ReplayPlayer> ReplayPlayer::open(std::shared_ptr<const Replay> replay, ReplayPlayerOptions options,
                                                 std::string& error) {
    if (!replay) {
        error = "no recording";
        return nullptr;
    }
    error = checkDataHash(*replay, options.dataHash, options.file);
    if (!error.empty()) return nullptr;
    std::unique_ptr<ReplayPlayer> p(new ReplayPlayer(std::move(replay), std::move(options)));
    if (!p->restart(error)) return nullptr;
    return p;
}

bool ReplayPlayer::restart(std::string& error) {
    const Replay& r = *replay_;
    app_.reset();  // one game at a time: the old one goes first
    GameOptions o;
    o.dataDir = options_.dataDir;
    o.seed = r.seed;
    o.headless = true;
    o.memoryPrefs = true;  // a replay never reads or changes the player's saves
    o.ads = options_.ads;
    app_ = std::make_unique<GameApp>(o);
    Services& s = app_->services();
    warnings_.clear();
    for (auto& e : r.prefs)
        if (std::string bad = s.prefs->setEntry(e); !bad.empty()) warnings_.push_back(bad);
    if (r.start.random) s.random.setState(*r.start.random);
    if (r.start.clock) {
        s.time.frameCount = r.start.clock->frames;
        s.time.unscaledTime = r.start.clock->seconds;
        s.time.timeScale = r.start.clock->timeScale;
        s.time.fixedDeltaTime = r.start.clock->fixedDeltaTime;
    }
    // The buttons held in the frame before: a button still held is not pressed again in the first.
    if (!r.start.prior.empty()) {
        s.input.beginFeed();
        for (auto& b : r.start.prior) s.input.setDown(b);
        s.input.endFeed();
    }
    played_ = 0;
    if (r.start.loadInFirstFrame) {
        app_->scenes().load(r.scene);
        return true;
    }
    std::string err = app_->start(r.scene);
    if (!err.empty()) {
        error = "scene " + std::to_string(r.scene) + " cannot load: " + err;
        return false;
    }
    return true;
}

bool ReplayPlayer::step() {
    if (atEnd() || !app_) return false;
    app_->frame(replay_->input(played_));
    ++played_;
    return true;
}

bool ReplayPlayer::seek(size_t frame, size_t budget) {
    frame = std::min(frame, frameCount());
    if (frame < played_ && !restart(error_)) return true;
    for (size_t n = 0; played_ < frame; ++n) {
        if (budget && n == budget) return false;
        step();
    }
    return true;
}

size_t ReplayPlayer::framesAt(double seconds) const {
    // seconds_ is sorted (steps are never negative); the last frame whose end is not after `seconds`.
    auto it = std::upper_bound(seconds_.begin(), seconds_.end(), seconds + 1e-9);
    return size_t(it - seconds_.begin()) - 1;
}

}  // namespace wl
