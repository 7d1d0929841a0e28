#pragma once
// The desktop's stand-in for the phone's host app: it takes every host method and shows clearly
// marked placeholders over the game, in an interface canvas of its own among the objects kept
// across scene loads:
//   a banner strip ("ADShowBanner", hidden and shown again by "DisableShowBanner" and
//   "EnableShowBanner"), a native card ("ADShowNative", paced variants, closed by
//   "DestroyNativeAd"), full-screen sheets for the splash and the interstitial with a close button,
//   a rewarded "video" with a countdown and a skip button, a quit question, and pages for the
//   privacy policy, more games and the device type.
// Each "ADShowReward" is answered with exactly one reply: "Reward" when the countdown runs out,
// a text containing "fail" when the video is skipped, closed or pushed aside by another sheet.
// Countdowns run on real time, so a game paused for the video does not stop them. Escape closes
// the sheet before any layer of the game's (a video closed so earns nothing).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "platform/ad_host.h"

namespace wl {

struct Services;
class SceneObject;

class DesktopAdHost : public AdHost {
  public:
    DesktopAdHost(Services& services, std::string platform);
    ~DesktopAdHost() override;

    void call(std::string_view method, std::optional<std::string_view> arg) override;
    std::string platformName() const override { return platform_; }

    // A full-screen placeholder for the ad network's own ads; `done(finished)` once it is over.
    void presentNetworkAd(int adType, std::function<void(bool finished)> done);

    static constexpr float kVideoSeconds = 5;
    static constexpr float kNativeIntervalSeconds = 30;
    static constexpr int kNativeIntervalCount = 3;
    // Above every dialog and panel of the game's own.
    static constexpr int32_t kEscapePriority = 1000;

    // What is on screen: "banner", "native", and the sheet's kind ("splash", "interstitial",
    // "rewarded", "quit", "page"), for tests.
    bool showing(std::string_view what) const;
    // Presses a control of the sheet as a player would: "skip", "close", "yes", "no".
    void press(std::string_view control);

  private:
    class Countdown;
    SceneObject* overlay();
    void showSheet(std::string kind, std::string title, std::string body, float countdown,
                   std::function<void(bool finished, std::string_view why)> done);
    void endSheet(bool finished, std::string_view why);
    void setButton(std::string_view name, std::string_view text, std::function<void()> fn);
    void tick(float realDt);
    void showNative();

    Services& services_;
    std::string platform_;
    Ref<SceneObject> root_;
    std::string sheetKind_;
    std::function<void(bool, std::string_view)> sheetDone_;
    float remaining_ = 0, total_ = 0;
    bool counting_ = false;
    double lastIntervalNative_ = -1e9;
    int intervalCalls_ = 0;
};

}  // namespace wl
