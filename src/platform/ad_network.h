#pragma once
// The advertising network the game starts itself, beside the host's advertisements: initialised
// once per run with the application key and a mask of ad types, asked whether an ad of a type is
// ready and told to show it, and telling one listener how rewarded videos go.
//
// LocalAdNetwork is the desktop's own: an ad is ready once the network is initialised with a
// well-formed key and a mask naming its type; showing one goes through a presenter (the desktop
// host's placeholders, or at once when headless). Notifications reach the listener from pump(),
// on the main thread between frames, never inside the call that caused them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wl {

namespace adtype {
inline constexpr int kInterstitial = 3;
inline constexpr int kBanner = 4;
inline constexpr int kRewardedVideo = 128;
}  // namespace adtype

class RewardedVideoListener {
  public:
    virtual ~RewardedVideoListener() = default;
    virtual void onRewardedVideoLoaded(bool /*precache*/) {}
    virtual void onRewardedVideoFailedToLoad() {}
    virtual void onRewardedVideoShown() {}
    virtual void onRewardedVideoFinished(double /*amount*/, std::string /*name*/) {}
    virtual void onRewardedVideoClosed(bool /*finished*/) {}
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    virtual void disableLocationPermissionCheck() = 0;
    virtual void initialize(std::string_view appKey, int adTypes) = 0;
    virtual bool isLoaded(int adType) const = 0;
    virtual bool show(int adType) = 0;
    // Main thread, once per frame: delivers what happened since.
    virtual void pump() {}

    // One listener at a time; null clears it. A listener going away clears itself.
    void setRewardedVideoListener(RewardedVideoListener* l) { listener_ = l; }
    RewardedVideoListener* rewardedVideoListener() const { return listener_; }

  private:
    RewardedVideoListener* listener_ = nullptr;
};

class LocalAdNetwork : public AdNetwork {
  public:
    // Shows an ad of a type and calls `done(finished)` when it is over (finished: watched to the end).
    using Presenter = std::function<void(int adType, std::function<void(bool finished)> done)>;
    using Warn = std::function<void(std::string_view)>;

    LocalAdNetwork(Presenter presenter, Warn warn) : presenter_(std::move(presenter)), warn_(std::move(warn)) {}

    void disableLocationPermissionCheck() override { locationCheck_ = false; }
    void initialize(std::string_view appKey, int adTypes) override;
    bool isLoaded(int adType) const override;
    bool show(int adType) override;
    void pump() override;

    bool initialised() const { return initialised_; }
    bool locationCheck() const { return locationCheck_; }
    int adTypes() const { return types_; }
    int initCount() const { return initCount_; }
    int shown(int adType) const;

    // A key the network takes: 48 lower-case hexadecimal characters.
    static bool wellFormedKey(std::string_view key);
    // What one rewarded video pays, as the network reports it (the game decides what it is worth).
    static constexpr double kRewardAmount = 1;
    static constexpr const char* kRewardName = "reward";

  private:
    void notify(std::function<void(RewardedVideoListener&)> f) { queue_.push_back(std::move(f)); }
    Presenter presenter_;
    Warn warn_;
    bool locationCheck_ = true, initialised_ = false, showing_ = false;
    int types_ = 0, initCount_ = 0;
    std::vector<int> shown_;
    std::vector<std::function<void(RewardedVideoListener&)>> queue_;
};

}  // namespace wl
