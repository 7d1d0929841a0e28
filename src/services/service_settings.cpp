#include "services/service_settings.h"

#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace wl {

PlatformOptions platformOptions(const Prefs& prefs, Log& log, bool headless, std::string_view adsOverride) {
    PlatformOptions o;
    std::string ads = adsOverride.empty() ? prefs.getString(keys::kAds, "on") : std::string(adsOverride);
    if (ads != "on" && ads != "off" && ads != "desktop" && ads != "record") {
        log.warning("setting \"ads\": \"" + ads + "\" is not on, off, desktop or record; using on");
        ads = "on";
    }
    if (ads == "on") ads = headless ? "record" : "desktop";
    o.ads = ads;
    o.platformName = prefs.getString(keys::kPlatformName, settings::kDefaultPlatformName);
    float timeout = prefs.getFloat(keys::kWebTimeout, settings::kDefaultWebTimeout);
    if (!(timeout >= settings::kMinWebTimeout && timeout <= settings::kMaxWebTimeout)) {
        log.warning("setting \"webTimeout\": " + std::to_string(timeout) + " s is outside 0.05 to 60; using 5");
        timeout = settings::kDefaultWebTimeout;
    }
    o.web = WebLimits{timeout, settings::kMaxReplyBytes, settings::kMaxRedirects};
    o.openAddresses = !headless;
    if (!prefs.filePath().empty())
        o.analyticsFile = (std::filesystem::path(prefs.filePath()).parent_path() / "analytics.jsonl").string();
    o.analyticsAddress = prefs.getString(keys::kAnalyticsAddress);
    return o;
}

}  // namespace wl
