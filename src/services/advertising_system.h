#pragma once
// The bridge to the host app's advertising layer. It holds nothing: each operation writes its log
// line, then calls the host method of that name, and returns. Every failure (no host, a host
// without the method, an error inside it) is dropped without a word; the result, if any, comes
// back later as a message to the ad manager.
#include <optional>
#include <string>
#include <string_view>

namespace wl {

struct Services;

class AdvertisingSystem {
  public:
    static void ADShowKaiPing(Services& s);
    static void ADShowBanner(Services& s);
    static void ADShowReward(Services& s, std::string_view award);
    static void ADShowNative(Services& s);
    static void ADShowNative_IntervalTime(Services& s);
    static void ADShowNative_IntervalNumber(Services& s);
    static void ADShowChaPing(Services& s);
    static void ADShowQuit(Services& s);
    static void ADShowMoreExciting(Services& s);
    static void ADShowMobileType(Services& s);
    static void YinSiZhengCe(Services& s);

    // One request: the log line (none when empty), then the host method with or without its one
    // argument. The ad manager's banner and native controls use it directly.
    static void request(Services& s, std::string_view logLine, std::string_view method,
                        std::optional<std::string_view> arg = std::nullopt);
    // The host's static "platformName"; none when it cannot be read.
    static std::optional<std::string> platformName(Services& s);
};

}  // namespace wl
