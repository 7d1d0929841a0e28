/*
 * Assembles the game's links to the outside world from PlatformOptions and publishes them through
 * Services. The constructor picks an address opener and an ad host, then builds the ad network and
 * the analytics log around them. Each pump() hands over web replies before the ad network's
 * notifications.
 */
#include "platform/platform.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "platform/desktop_ad_host.h"

namespace wl {

bool networkInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An entry can lack an address, so that is tested before the family is read below.
        // Loopback and interfaces that are not both up and running do not count.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
            continue;
        up = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return up;
}

Platform::Platform(Services& services, const PlatformOptions& options)
    : web(options.web), services_(services), options_(options) {
    if (options_.openAddresses) opener = std::make_unique<SystemAddressOpener>();
    else opener = std::make_unique<RecordingAddressOpener>();

    std::unique_ptr<AdHost> host;
    DesktopAdHost* desktop = nullptr;
    if (options_.ads == "desktop") {
        auto d = std::make_unique<DesktopAdHost>(services_, options_.platformName);
        desktop = d.get();
        host = std::move(d);
    } else if (options_.ads == "off") {
        host = std::make_unique<SilentAdHost>(options_.platformName);
    } else {
        host = std::make_unique<RecordingAdHost>(options_.platformName);
    }
    setAdHost(std::move(host));

    auto warn = [&services](std::string_view line) { services.log.warning(line); };
    LocalAdNetwork::Presenter present;
    if (desktop) {
        // The network's ads show on the same screen as the host's.
        present = [this](int type, std::function<void(bool)> done) {
            // The host is looked up on each call because setAdHost may have replaced it since; if
            // it is no longer a DesktopAdHost, `done` gets false.
            if (auto* d = dynamic_cast<DesktopAdHost*>(adHost.get())) d->presentNetworkAd(type, std::move(done));
            else if (done) done(false);
        };
    } else if (options_.ads == "off") {
        present = [](int, std::function<void(bool)> done) {
            if (done) done(false);
        };
    }
    adNetwork = std::make_unique<LocalAdNetwork>(present, warn);
    // `web` is declared before `analytics` in the class, so it is destroyed later and outlives the
    // pointer handed over here.
    analytics = std::make_unique<AnalyticsLog>(options_.analyticsFile, &web, options_.analyticsAddress, warn);
    reachable = networkInterfaceUp;
    services_.platform = this;
}

Platform::~Platform() {
    // Another Platform may have registered itself since; its pointer is left alone.
    if (services_.platform == this) services_.platform = nullptr;
}

void Platform::setAdHost(std::unique_ptr<AdHost> host) {
    adHost = std::move(host);
    if (!adHost) return;
    Services* s = &services_;
    // The scene manager is looked up for each message, so a reply that comes while there is none
    // is dropped.
    adHost->setMessenger([s](std::string object, std::string method, std::string arg) {
        if (s->scenes) s->scenes->sendMessage(std::move(object), std::move(method), std::move(arg));
    });
}

void Platform::pump() {
    web.pump();
    if (adNetwork) adNetwork->pump();
}

}  // namespace wl
