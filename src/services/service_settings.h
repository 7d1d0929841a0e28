#pragma once
// The desktop's settings for the outside world, kept among the saved preferences (one place for
// every saved key): which stand-in host answers for the phone's, the distribution platform it
// names, the ad network's application key, the addresses of the location service, the
// cross-promotion host and an analytics collector, and how long a web request may take.
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace wl {

class Prefs;
class Log;

namespace keys {
inline constexpr std::string_view kAds = "ads";                            // string: on, off, desktop, record
inline constexpr std::string_view kPlatformName = "platformName";          // string: MI, VIVO, OPPO
inline constexpr std::string_view kAdNetworkKey = "adNetworkKey";          // string: 48 hex characters
inline constexpr std::string_view kLocationAddress = "locationAddress";    // string: empty = no lookup
inline constexpr std::string_view kCrossPromoAddress = "crossPromoAddress";  // string: folder of ico.png, url.txt
inline constexpr std::string_view kAnalyticsAddress = "analyticsAddress";  // string: empty = send nowhere
inline constexpr std::string_view kWebTimeout = "webTimeout";              // float: seconds per request
}  // namespace keys

namespace settings {
inline constexpr const char* kDefaultPlatformName = "VIVO";
inline constexpr const char* kDefaultAdNetworkKey = "3f9c2a71d04e85b6c7a9e1f20d3b4c5a6e7f8091a2b3c4d5";
inline constexpr float kDefaultWebTimeout = 5;
inline constexpr float kMinWebTimeout = 0.05f, kMaxWebTimeout = 60;
inline constexpr size_t kMaxReplyBytes = 1 << 20;
inline constexpr int kMaxRedirects = 5;
}  // namespace settings

// The platform's options from the settings. `adsOverride` (the command line's --ads) wins over the
// saved "ads"; "on" means the placeholders in a window and the recording host headless. A value out
// of its range is said once on the log and its default used.
PlatformOptions platformOptions(const Prefs& prefs, Log& log, bool headless, std::string_view adsOverride);

}  // namespace wl
