/*
 * Turns the saved settings, the command line's ad choice and the headless flag into the one
 * options value the platform is set up from.
 */
#include "services/service_settings.h"

#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "run/pref_keys.h"

namespace wl {

PlatformOptions platformOptions(const Prefs& prefs, Log& log, bool headless, std::string_view adsOverride) {
    PlatformOptions o;
    std::string ads = adsOverride.empty() ? prefs.get(keys::ads) : std::string(adsOverride);
    if (ads != "on" && ads != "off" && ads != "desktop" && ads != "record") {
        log.warning("setting \"ads\": \"" + ads + "\" is not on, off, desktop or record; using on");
        ads = "on";
    }
    // From here on "on" is gone: o.ads carries "off", "desktop" or "record", so a headless "on"
    // ends as "record".
    if (ads == "on") ads = headless ? "record" : "desktop";
    o.ads = ads;
    o.platformName = prefs.get(keys::platformName);
    o.web = WebLimits{prefs.get(keys::webTimeout), settings::kMaxReplyBytes, settings::kMaxRedirects};
    o.openAddresses = !headless;
    // The analytics file sits beside the preferences file; preferences without a path leave
    // analyticsFile at its default.
    if (!prefs.filePath().empty())
        o.analyticsFile = (std::filesystem::path(prefs.filePath()).parent_path() / "analytics.jsonl").string();
    o.analyticsAddress = prefs.get(keys::analyticsAddress);
    return o;
}

}  // namespace wl
