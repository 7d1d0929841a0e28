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

// The keys themselves (ads, platformName, adNetworkKey, locationAddress, crossPromoAddress,
// analyticsAddress, webTimeout) are declared with every other saved key in run/pref_keys.h.
namespace settings {
inline constexpr size_t kMaxReplyBytes = 1 << 20;
inline constexpr int kMaxRedirects = 5;
}  // namespace settings

// The platform's options from the settings. `adsOverride` (the command line's --ads) wins over the
// saved "ads"; "on" means the placeholders in a window and the recording host headless. An "ads"
// that is none of its four values is said once on the log and "on" used; the store keeps the web
// timeout in its range.
PlatformOptions platformOptions(const Prefs& prefs, Log& log, bool headless, std::string_view adsOverride);

}  // namespace wl
