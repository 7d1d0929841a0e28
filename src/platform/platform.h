#pragma once
// What the outside world offers the game, in one place per game: web requests, the address
// handler, the host app's advertising layer, the advertising network, the analytics client and
// whether the network can be reached. The game reaches it through Services::platform; tests put
// in their own parts (a recording host, a recording opener, a reachability answer).
#include <functional>
#include <memory>
#include <string>

#include "platform/ad_host.h"
#include "platform/ad_network.h"
#include "platform/address_opener.h"
#include "platform/analytics_log.h"
#include "platform/web_client.h"

namespace wl {

struct Services;

struct PlatformOptions {
    // The host standing in for the phone's: "desktop" (placeholders), "record" (answers at once,
    // keeps every call) or "off" (shows nothing, turns rewarded videos down).
    std::string ads = "record";
    std::string platformName = "VIVO";  // the host's "platformName"
    WebLimits web;
    // Headless runs and tests keep the addresses they are asked to open instead of opening them.
    bool openAddresses = false;
    std::string analyticsFile;     // empty: kept in memory only
    std::string analyticsAddress;  // empty: sent nowhere
};

class Platform {
  public:
    Platform(Services& services, const PlatformOptions& options);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Main thread, once per frame before the scenes run: finished web replies and the ad network's
    // notifications are handed over.
    void pump();

    const PlatformOptions& options() const { return options_; }
    // Puts in another host (tests); replies are wired as for the one made here.
    void setAdHost(std::unique_ptr<AdHost> host);

    WebClient web;
    std::unique_ptr<AddressOpener> opener;
    std::unique_ptr<AdHost> adHost;
    std::unique_ptr<AdNetwork> adNetwork;
    std::unique_ptr<AnalyticsLog> analytics;
    // Whether any network can be reached at all: an interface other than loopback is up.
    std::function<bool()> reachable;

  private:
    Services& services_;
    PlatformOptions options_;
};

// True when some network interface other than loopback is up and has an address.
bool networkInterfaceUp();

}  // namespace wl
