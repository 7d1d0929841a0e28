/*
 * Simulates an ad network in memory. The first initialisation with a well-formed key fixes the
 * mask of ad types, and from then on a type counts as ready while its bits are in the mask and no
 * other ad is showing. Showing an ad hands the presenter a callback that ends the showing state,
 * and rewarded videos queue their news along the way for pump() to deliver.
 */
#include "platform/ad_network.h"

#include <algorithm>

namespace wl {

bool LocalAdNetwork::wellFormedKey(std::string_view key) {
    return key.size() == 48 &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void LocalAdNetwork::initialize(std::string_view appKey, int adTypes) {
    ++initCount_;
    if (initialised_) {
        if (warn_) warn_("ad network: already initialised, the second initialisation is ignored");
        return;
    }
    // A refused key leaves initialised_ false, so a later call with a well-formed key still
    // succeeds.
    if (!wellFormedKey(appKey)) {
        if (warn_) warn_("ad network: the application key must be 48 lower-case hexadecimal characters; no ads will load");
        if (adTypes & adtype::kRewardedVideo) notify([](RewardedVideoListener& l) { l.onRewardedVideoFailedToLoad(); });
        return;
    }
    initialised_ = true;
    types_ = adTypes;
    if (isLoaded(adtype::kRewardedVideo)) notify([](RewardedVideoListener& l) { l.onRewardedVideoLoaded(false); });
}

bool LocalAdNetwork::isLoaded(int adType) const {
    if (!initialised_ || showing_ || adType <= 0) return false;
    // The mask must hold all bits of the type: with 131 (128 + 3), type 3 is ready because 131 & 3
    // is 3, while type 4 is not because 131 & 4 is 0.
    return (types_ & adType) == adType;
}

bool LocalAdNetwork::show(int adType) {
    if (!isLoaded(adType)) return false;
    shown_.push_back(adType);
    const bool rewarded = adType == adtype::kRewardedVideo;
    if (rewarded) notify([](RewardedVideoListener& l) { l.onRewardedVideoShown(); });
    // Set before the presenter runs: done may be called inside that very call, and its reset to
    // false has to come last.
    showing_ = true;
    auto done = [this, rewarded](bool finished) {
        showing_ = false;
        if (!rewarded) return;
        if (finished)
            notify([](RewardedVideoListener& l) { l.onRewardedVideoFinished(kRewardAmount, kRewardName); });
        notify([finished](RewardedVideoListener& l) { l.onRewardedVideoClosed(finished); });
        // The next video is ready at once.
        notify([](RewardedVideoListener& l) { l.onRewardedVideoLoaded(false); });
    };
    if (presenter_) presenter_(adType, done);
    else done(true);
    return true;
}

int LocalAdNetwork::shown(int adType) const { return int(std::count(shown_.begin(), shown_.end(), adType)); }

void LocalAdNetwork::pump() {
    // A listener may show another ad from a notification; that one's news waits for the next pump.
    auto batch = std::move(queue_);
    queue_.clear();
    // The listener is looked up afresh for each notification, so one that clears itself midway
    // gets none of the rest; they are dropped.
    for (auto& f : batch)
        if (RewardedVideoListener* l = rewardedVideoListener()) f(*l);
}

}  // namespace wl
