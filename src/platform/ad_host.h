#pragma once
// The host app around the game, as the advertising layer sees it: public methods called by name
// (none returns anything; only "ADShowReward" takes an argument, one string), one static string
// "platformName", and reply messages sent to a named scene object between frames.
//
// On a phone the host is the platform's activity. On the desktop one of these stands in for it:
// DesktopAdHost shows marked placeholders, RecordingAdHost (headless runs, tests) answers at once
// and keeps what it was asked, SilentAdHost (ads switched off) shows nothing and turns every
// rewarded video down.
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wl {

// Thrown by a host for a method it does not have, a call of another signature, or a failure
// inside the method. The game's bridge drops it.
struct AdHostError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every method the game calls on the host.
inline constexpr std::array<std::string_view, 14> kAdHostMethods = {
    "ADShowKaiPing",     "ADShowBanner",     "ADShowReward",     "ADShowNative",
    "ADShowNative_IntervalTime", "ADShowNative_IntervalNumber", "ADShowChaPing", "ADShowQuit",
    "MoreExciting",      "ADShowMobileType", "YinSiZhengCe",     "DisableShowBanner",
    "EnableShowBanner",  "DestroyNativeAd"};
inline constexpr std::string_view kRewardMethod = "ADShowReward";
// The ad manager's operation that takes the rewarded video's outcome.
inline constexpr std::string_view kRewardReply = "ReceiveRewardFromAndroid";
// The name of the scene object that carries the ad manager, to which replies are addressed.
inline constexpr std::string_view kAdManagerObject = "ADManager";

class AdHost {
  public:
    // Delivers a message to the game: object name, operation, argument. The game queues it and
    // hands it over between frames.
    using Messenger = std::function<void(std::string object, std::string method, std::string arg)>;

    virtual ~AdHost() = default;
    // A host method by name; `arg` given only for methods that take one. Throws AdHostError.
    virtual void call(std::string_view method, std::optional<std::string_view> arg) = 0;
    // The static field "platformName". Throws AdHostError when it cannot be read.
    virtual std::string platformName() const = 0;

    void setMessenger(Messenger m, std::string object = std::string(kAdManagerObject)) {
        messenger_ = std::move(m);
        object_ = std::move(object);
    }

  protected:
    // Throws unless `method` is a host method called with the argument it takes.
    static void checkSignature(std::string_view method, const std::optional<std::string_view>& arg);
    void reply(std::string method, std::string arg) const {
        if (messenger_) messenger_(object_, std::move(method), std::move(arg));
    }

  private:
    Messenger messenger_;
    std::string object_;
};

// Answers at once and keeps every call, for headless runs and tests.
class RecordingAdHost : public AdHost {
  public:
    struct Call {
        std::string method;
        std::optional<std::string> arg;
    };
    explicit RecordingAdHost(std::string platform = "VIVO") : platform_(std::move(platform)) {}
    void call(std::string_view method, std::optional<std::string_view> arg) override;
    std::string platformName() const override { return platform_; }

    std::vector<Call> calls;
    // What each rewarded video answers; none: the host keeps quiet (tests of a reply that never comes).
    std::optional<std::string> rewardAnswer = std::string("Reward");
    int count(std::string_view method) const;

  private:
    std::string platform_;
};

// Ads switched off: every request is accepted and nothing is shown; each rewarded video is answered
// with a failure at once, so nothing waits for a reward that will not come.
class SilentAdHost : public AdHost {
  public:
    explicit SilentAdHost(std::string platform = "VIVO") : platform_(std::move(platform)) {}
    void call(std::string_view method, std::optional<std::string_view> arg) override;
    std::string platformName() const override { return platform_; }

  private:
    std::string platform_;
};

}  // namespace wl
