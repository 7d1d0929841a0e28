/*
 * Builds the itemised crash by comparing the game manager's running counters with the copies kept
 * in `items_` from the frame before. Each difference becomes a moment and may set a record, and
 * only then are the copies refreshed. Air points are what remains of the crash score once hits,
 * parts and fractures are taken off. After the finish the items are frozen, while the frame count
 * goes on.
 */
#include "run/crash_tally.h"

#include "engine/core/json.h"
#include "engine/core/saturating.h"
#include "engine/core/scene.h"
#include "run/i_game_manager.h"

namespace wl {

namespace {
// Subtracts in 64 bits, because counters at opposite ends of the 32-bit range would overflow.
int32_t delta(int32_t now, int32_t before) { return clampToInt32(int64_t(now) - before); }
}  // namespace

const char* CrashMoment::name(Kind k) {
    switch (k) {
        case Kind::hit: return "hit";
        case Kind::fracture: return "fracture";
        case Kind::part: return "part";
        case Kind::score: return "score";
    }
    return "?";
}

// Every key is written each time; a frame that never came appears as -1.
std::string CrashItems::json() const {
    auto i = [](int64_t v) { return std::to_string(v); };
    std::string s = "{\"hitPoints\":" + i(hitPoints) + ",\"hits\":" + i(hits) + ",\"fracturePoints\":" +
                    i(fracturePoints) + ",\"fractures\":" + i(fractures) + ",\"lostParts\":" + i(lostParts) +
                    ",\"partPoints\":" + i(partPoints) + ",\"airTime\":" + jsonFloat(airTime) +
                    ",\"airPoints\":" + i(airPoints) + ",\"crashScore\":" + i(crashScore) +
                    ",\"bestMomentFrame\":" + i(bestMomentFrame) + ",\"bestMomentPoints\":" + i(bestMomentPoints) +
                    ",\"bestMomentSeconds\":" + jsonFloat(float(bestMomentSeconds)) +
                    ",\"firstFractureFrame\":" + i(firstFractureFrame) + ",\"biggestHitFrame\":" + i(biggestHitFrame) +
                    ",\"biggestHitPoints\":" + i(biggestHitPoints) + ",\"finished\":" + (finished ? "true" : "false") +
                    "}";
    return s;
}

void CrashTally::describe(Describer<CrashTally>& d) { d.field("_iManager", &CrashTally::_iManager); }

void CrashTally::onStart() {
    if (!_iManager) _iManager = object().get<IGameManager>();
    if (!_iManager) _iManager = scene().find<IGameManager>();
}

void CrashTally::onFrame() {
    const uint64_t frame = frames_++;
    // The clock already includes the first frame's length, so that is taken off: at 10.02 with a
    // delta of 0.02 the run began at 10.00.
    if (frame == 0) origin_ = time().unscaledTime - time().unscaledDeltaTime;
    IGameManager* gm = _iManager.get();
    if (!gm || items_.finished) return;
    // From the finish on the crash score stands still, and so do its items.
    if (gm->finish) {
        items_.finished = true;
        return;
    }
    // The items still hold the counters of the frame before: what changed since is this frame's.
    auto moment = [&](CrashMoment::Kind k, int32_t v) { moments_.push_back({frame, k, v}); };
    // Several hits within one frame count as one: a counter going from 100 to 130 adds 1 to `hits`
    // and one moment of 30. The strict comparison below keeps the earlier frame on a tie.
    if (int32_t d = delta(gm->scoreUdary, items_.hitPoints); d > 0) {
        items_.hits = saturatingAdd(items_.hits, 1);
        moment(CrashMoment::Kind::hit, d);
        if (d > items_.biggestHitPoints) {
            items_.biggestHitPoints = d;
            items_.biggestHitFrame = int64_t(frame);
        }
    }
    if (int32_t d = delta(gm->scorePerelomy, items_.fracturePoints); d > 0) {
        items_.fractures = saturatingAdd(items_.fractures, 1);
        moment(CrashMoment::Kind::fracture, d);
        if (items_.firstFractureFrame < 0) items_.firstFractureFrame = int64_t(frame);
    }
    if (int32_t d = delta(gm->scoreBodyParts, items_.lostParts); d > 0) moment(CrashMoment::Kind::part, d);
    // Drops of the score are recorded as moments too, but the best moment starts at 0 points and
    // so takes only gains.
    if (int32_t d = delta(gm->curentScore, items_.crashScore); d != 0) {
        moment(CrashMoment::Kind::score, d);
        if (d > items_.bestMomentPoints) {
            items_.bestMomentPoints = d;
            items_.bestMomentFrame = int64_t(frame);
            items_.bestMomentSeconds = time().unscaledTime - origin_;
        }
    }
    // Must follow the comparisons above; refreshed earlier, the differences would all be zero.
    items_.hitPoints = gm->scoreUdary;
    items_.fracturePoints = gm->scorePerelomy;
    items_.lostParts = gm->scoreBodyParts;
    items_.partPoints = gm->scorePart;
    items_.crashScore = gm->curentScore;
    // The crash score took the air points of the frame before (the game manager counts them after
    // the sum), so the air time shown is the one those points came from.
    items_.airPoints =
        clampToInt32(int64_t(gm->curentScore) - gm->scoreUdary - int64_t(gm->scorePart) - gm->scorePerelomy);
    // One frame late on purpose: with `flyTime` at 1.5 in one frame and 1.6 in the next, the
    // second frame's items show 1.5.
    items_.airTime = lastFly_;
    lastFly_ = gm->flyTime;
}

}  // namespace wl
