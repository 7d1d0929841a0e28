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

std::unique_ptr<GameApp> ReplayPlayer::fresh(std::vector<std::string>& warnings, std::string& error) const {
    const Replay& r = *replay_;
    GameOptions o;
    o.dataDir = options_.dataDir;
    o.seed = r.seed;
    o.headless = true;
    o.memoryPrefs = true;  // a replay never reads or changes the player's saves
    // The host the run had, unless asked for another.
    o.ads = options_.ads.empty() ? r.start.ads : options_.ads;
    auto app = std::make_unique<GameApp>(o);
    Services& s = app->services();
    warnings.clear();
    for (auto& e : r.prefs)
        if (std::string bad = s.prefs->setEntry(e); !bad.empty()) warnings.push_back(bad);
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
    if (r.start.loadInFirstFrame) {
        app->scenes().load(r.scene);
        return app;
    }
    std::string err = app->start(r.scene);
    if (!err.empty()) {
        error = "scene " + std::to_string(r.scene) + " cannot load: " + err;
        return nullptr;
    }
    return app;
}

void ReplayPlayer::prepare() {
    if (spare_) return;
    std::string err;
    spare_ = fresh(spareWarnings_, err);
}

bool ReplayPlayer::restart(std::string& error) {
    played_ = 0;
    if (spare_) {
        app_ = std::move(spare_);
        warnings_ = std::move(spareWarnings_);
        return true;
    }
    app_.reset();  // the old game goes before the new one is made
    app_ = fresh(warnings_, error);
    return app_ != nullptr;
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
    // seconds_ is sorted (steps are never negative); the last frame whose end is not after `seconds`
    // (a tenth of a millisecond of leeway: float steps summed drift past round times).
    auto it = std::upper_bound(seconds_.begin(), seconds_.end(), seconds + 1e-4);
    return size_t(it - seconds_.begin()) - 1;
}

}  // namespace wl
