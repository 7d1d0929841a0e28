// The ad bridge: each operation's log line and host method, and silence on every failure.
#include <gtest/gtest.h>

#include <functional>

#include "services/ad_empty.h"
#include "services/advertising_system.h"
#include "services/services_rig.h"

namespace wl {
namespace {

using test::ServicesRig;

// One bridge operation with the results it must have: the host method it calls, the argument it
// passes, empty when there is none, and the line it logs.
struct BridgeCase {
    const char* name;
    std::function<void(Services&)> op;
    const char* method;
    std::optional<std::string> arg;
    const char* logLine;  // null: none
};

const std::vector<BridgeCase>& bridgeCases() {
    using A = AdvertisingSystem;
    // Built on the first call and shared by both tests. The log line and the host method may
    // differ: CloseNative logs "CloseNativeAd" but calls DestroyNativeAd, as request() takes the
    // line first and the method second. A new operation added here is covered by both tests at
    // once.
    static const std::vector<BridgeCase> cases = {
        {"KaiPing", A::ADShowKaiPing, "ADShowKaiPing", {}, "ADShowKaiPing"},
        {"Banner", A::ADShowBanner, "ADShowBanner", {}, "ADShowBanner"},
        {"Reward", [](Services& s) { A::ADShowReward(s, "Reward"); }, "ADShowReward", "Reward", "ADShowReward:Reward"},
        {"Native", A::ADShowNative, "ADShowNative", {}, "ADShowNative"},
        {"IntervalTime", A::ADShowNative_IntervalTime, "ADShowNative_IntervalTime", {}, "ADShowNative_IntervalTime"},
        {"IntervalNumber", A::ADShowNative_IntervalNumber, "ADShowNative_IntervalNumber", {}, "ADShowNative_IntervalNumber"},
        {"ChaPing", A::ADShowChaPing, "ADShowChaPing", {}, "ADShowChaPing"},
        {"Quit", A::ADShowQuit, "ADShowQuit", {}, nullptr},
        {"MoreExciting", A::ADShowMoreExciting, "MoreExciting", {}, "ADShowMoreExciting"},
        {"MobileType", A::ADShowMobileType, "ADShowMobileType", {}, "ADShowMobileType"},
        {"Privacy", A::YinSiZhengCe, "YinSiZhengCe", {}, "YinSiZhengCe"},
        // The ad manager's direct controls take the same road.
        {"DisableBanner", [](Services& s) { A::request(s, "DisableShowBanner", "DisableShowBanner"); }, "DisableShowBanner", {},
         "DisableShowBanner"},
        {"CloseNative", [](Services& s) { A::request(s, "CloseNativeAd", "DestroyNativeAd"); }, "DestroyNativeAd", {},
         "CloseNativeAd"},
    };
    return cases;
}

TEST(AdBridge, EachOperationLogsItsLineThenCallsItsHostMethod) {
    for (const BridgeCase& c : bridgeCases()) {
        // A new rig for each case, so the single recorded call and the log hold nothing from
        // another operation.
        ServicesRig rig;
        Log& log = rig.ts.services.log;
        c.op(rig.ts.services);
        ASSERT_EQ(rig.host->calls.size(), 1u) << c.name;
        EXPECT_EQ(rig.host->calls[0].method, c.method) << c.name;
        EXPECT_EQ(rig.host->calls[0].arg, c.arg) << c.name;
        if (c.logLine) {
            // Compares the whole log, so an extra line fails as well as a wrong one.
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.logLine}) << c.name;
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.name;
        }
    }
}

// A host that has none of the methods, one that fails inside them, and no host at all.
struct ThrowingHost : AdHost {
    // Throws a plain runtime_error rather than AdHostError, so the bridge has to hold back more
    // than its own error type.
    void call(std::string_view, std::optional<std::string_view>) override { throw std::runtime_error("boom"); }
    std::string platformName() const override { throw AdHostError("no field"); }
};

TEST(AdBridge, WithoutAWorkingHostARequestOnlyLogsAndNobodyCanTell) {
    for (int kind = 0; kind < 2; ++kind) {
        ServicesRig rig;
        if (kind == 0) rig.platform->setAdHost(std::make_unique<ThrowingHost>());
        else rig.platform->setAdHost(nullptr);
        // The operations share one rig here, so their lines add up: 13 cases, of which only the
        // quit logs nothing, leave 12 lines.
        for (const BridgeCase& c : bridgeCases()) EXPECT_NO_THROW(c.op(rig.ts.services)) << c.name;
        EXPECT_EQ(rig.ts.services.log.lines().size(), bridgeCases().size() - 1) << "every line but the quit's";
        // A host that throws and a host that is absent look the same to the caller: no name at
        // all.
        EXPECT_EQ(AdvertisingSystem::platformName(rig.ts.services), std::nullopt);
    }
    // A run with no platform at all.
    test::TestScene ts;
    // This scene is built without the services rig, so the request has no platform to go through,
    // yet its line must still be logged.
    AdvertisingSystem::ADShowChaPing(ts.services);
    EXPECT_TRUE(ts.services.log.contains("ADShowChaPing"));
}

}  // namespace
}  // namespace wl
