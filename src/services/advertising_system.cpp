/*
 * Forwards advertising requests to the host as a method name with at most one string argument. The
 * named operations all go through request, which looks the host up anew each time, so no state is
 * kept between calls. Exceptions from the host end here, and a caller carries on the same way
 * whether or not the request was taken.
 */
#include "services/advertising_system.h"

#include "engine/core/services.h"
#include "platform/platform.h"

namespace wl {

void AdvertisingSystem::request(Services& s, std::string_view logLine, std::string_view method,
                                std::optional<std::string_view> arg) {
    // Written before the host is looked up, so the log shows the request even in a run without a
    // host.
    if (!logLine.empty()) s.log.write(logLine);
    try {
        AdHost* host = s.platform ? s.platform->adHost.get() : nullptr;
        if (!host) return;  // a run without a host: nothing to ask
        host->call(method, arg);
    } catch (...) {
        // The caller cannot tell a failed request from a good one, by design.
    }
}

// A missing host and a throwing host both give nullopt, so a caller needs only one fallback.
std::optional<std::string> AdvertisingSystem::platformName(Services& s) {
    try {
        AdHost* host = s.platform ? s.platform->adHost.get() : nullptr;
        if (!host) return std::nullopt;
        return host->platformName();
    } catch (...) {
        return std::nullopt;
    }
}

void AdvertisingSystem::ADShowKaiPing(Services& s) { request(s, "ADShowKaiPing", "ADShowKaiPing"); }
void AdvertisingSystem::ADShowBanner(Services& s) { request(s, "ADShowBanner", "ADShowBanner"); }
// For the award "coins" the log line is "ADShowReward:coins", while the host gets the method name
// and "coins" separately.
void AdvertisingSystem::ADShowReward(Services& s, std::string_view award) {
    request(s, "ADShowReward:" + std::string(award), "ADShowReward", award);
}
void AdvertisingSystem::ADShowNative(Services& s) { request(s, "ADShowNative", "ADShowNative"); }
void AdvertisingSystem::ADShowNative_IntervalTime(Services& s) {
    request(s, "ADShowNative_IntervalTime", "ADShowNative_IntervalTime");
}
void AdvertisingSystem::ADShowNative_IntervalNumber(Services& s) {
    request(s, "ADShowNative_IntervalNumber", "ADShowNative_IntervalNumber");
}
void AdvertisingSystem::ADShowChaPing(Services& s) { request(s, "ADShowChaPing", "ADShowChaPing"); }
void AdvertisingSystem::ADShowQuit(Services& s) { request(s, "", "ADShowQuit"); }
// The host's method is "MoreExciting", without the prefix that the log line carries.
void AdvertisingSystem::ADShowMoreExciting(Services& s) { request(s, "ADShowMoreExciting", "MoreExciting"); }
void AdvertisingSystem::ADShowMobileType(Services& s) { request(s, "ADShowMobileType", "ADShowMobileType"); }
void AdvertisingSystem::YinSiZhengCe(Services& s) { request(s, "YinSiZhengCe", "YinSiZhengCe"); }

}  // namespace wl
