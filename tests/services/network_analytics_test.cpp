// The ad network starter and the analytics reports of each scene.
#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "services/ads.h"
#include "services/analytics.h"
#include "run/pref_keys.h"
#include "services/services_rig.h"

namespace wl {
namespace {

using test::ServicesRig;

// The cast is unchecked, so it holds only while the rig's platform builds its ad network as a
// LocalAdNetwork; another class here would be undefined behaviour.
LocalAdNetwork& network(ServicesRig& rig) { return static_cast<LocalAdNetwork&>(*rig.platform->adNetwork); }

// Both scenes carry two Ads objects, so four are created over the run but only one may initialise
// the network. It lives in the persistent scene and so outlasts the change from scene 1 to scene
// 2.
TEST(AdsStarter, TheFirstAdsInitialisesTheNetworkOnceForTheRun) {
    ServicesRig rig;
    const char* scene = R"({ "objects": [ { "name": "Ads", "components": [ { "type": "Ads" } ] },
                                           { "name": "MoreAds", "components": [ { "type": "Ads" } ] } ] })";
    rig.scenes[1] = rig.scenes[2] = scene;
    rig.start(1);
    rig.frame();
    LocalAdNetwork& net = network(rig);
    EXPECT_EQ(net.initCount(), 1);
    EXPECT_TRUE(net.initialised()) << "the default key is well formed";
    EXPECT_FALSE(net.locationCheck());
    EXPECT_EQ(net.adTypes(), 135);
    EXPECT_TRUE(net.isLoaded(adtype::kInterstitial));
    rig.ts.manager->load(2);
    rig.frames(2);
    EXPECT_EQ(net.initCount(), 1) << "later ones remove themselves before starting anything";
    EXPECT_EQ(rig.ts.manager->persistent().findAll<Ads>().size(), 1u);
    EXPECT_EQ(rig.scene().findAll<Ads>().size(), 0u);

    Ads* a = Ads::Instance(rig.ts.services);
    ASSERT_NE(a, nullptr);
    rig.ts.services.log.setEnabled(true);
    a->ShowIntersitial();
    EXPECT_EQ(net.shown(adtype::kInterstitial), 1);
    EXPECT_TRUE(rig.ts.services.log.contains("ads"));
}

TEST(AdsStarter, AskingWithNoAdsAroundMakesOneAndAMalformedKeyLoadsNothing) {
    ServicesRig rig;
    rig.prefs().set(keys::adNetworkKey, "not-a-key");
    // No text is set for scene 1, so the rig loads an empty scene and Instance() finds nothing to
    // return.
    rig.start(1);
    Ads* made = Ads::Instance(rig.ts.services);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object().name(), "Ads");
    EXPECT_TRUE(rig.ts.services.log.contains("Could not locate an Ads object. Ads was generated automatically."));
    EXPECT_EQ(Ads::Instance(rig.ts.services), made);
    rig.frame();
    // A malformed key still counts as an initialisation; what it prevents is the loading, so the
    // later show displays nothing.
    EXPECT_EQ(network(rig).initCount(), 1);
    EXPECT_FALSE(network(rig).isLoaded(adtype::kInterstitial));
    EXPECT_TRUE(rig.ts.services.log.contains("application key must be 48"));
    made->ShowIntersitial();
    EXPECT_EQ(network(rig).shown(adtype::kInterstitial), 0);
}

// Reduces a report line to something short to compare: its title, else its hit type in angle
// brackets, else a question mark, which is also what a line that does not parse gives.
std::string title(const std::string& line) {
    JsonError e;
    auto v = parseJson(line, e);
    const JsonValue* t = v ? v->find("title") : nullptr;
    const JsonValue* h = v ? v->find("hit") : nullptr;
    return t ? t->string : (h ? "<" + h->string + ">" : "?");
}

TEST(AnalyticsReports, EachSceneReportsWhatItIsWhenItLoads) {
    ServicesRig rig;
    const char* scene = R"({ "objects": [ { "template": "@templates/services/scene_analytics" } ] })";
    for (int i : {0, 1, 2}) rig.scenes[i] = scene;
    // The saved level is one below the reported one: 4 here becomes Level 5 in the title from
    // scene 2.
    rig.prefs().set(keys::curLevel, 4);
    // Scene 0 comes up twice and starts a session each time, hence session 2 at the end; loading
    // scene 1 twice in a row reports it twice.
    for (int i : {0, 1, 1, 2, 0}) {
        rig.ts.manager->load(i);
        rig.frames(2);
    }
    std::vector<std::string> titles;
    for (const std::string& l : rig.platform->analytics->lines()) titles.push_back(title(l));
    EXPECT_EQ(titles, (std::vector<std::string>{"<session>", "Main Menu", "Main Menu", "Level 5", "<session>"}));
    EXPECT_EQ(rig.platform->analytics->session(), 2);
    EXPECT_NE(rig.platform->analytics->lines()[1].find("\"tracking\":\"WL-DESKTOP-1\""), std::string::npos);

    // The last load was scene 0, so this is its component. Five lines already stand at 0 to 4, and
    // the three events follow at 5, 6 and 7.
    Analytics* a = rig.scene().find<Analytics>();
    a->BuyAnimation("Dance");
    a->BuyItems("");
    a->EventGame("Boom");
    const auto& lines = rig.platform->analytics->lines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_NE(lines[5].find("\"category\":\"Animation Category\",\"action\":\"Dance\",\"label\":\"Default Description\",\"value\":0"),
              std::string::npos) << lines[5];
    EXPECT_NE(lines[6].find("\"category\":\"Items Category\",\"action\":\"\""), std::string::npos) << lines[6];
    EXPECT_NE(lines[7].find("\"category\":\"Event\",\"action\":\"Boom\""), std::string::npos) << lines[7];
}

// The Analytics component stands alone here, so its event ends as a log line rather than a report.
TEST(AnalyticsReports, ASceneWithoutAClientSaysSoAndSendsNothing) {
    ServicesRig rig;
    rig.scenes[1] = R"({ "objects": [ { "name": "A", "components": [ { "type": "Analytics" } ] } ] })";
    rig.start(1);
    rig.frame();
    rig.scene().find<Analytics>()->EventGame("x");
    EXPECT_TRUE(rig.platform->analytics->lines().empty());
    EXPECT_TRUE(rig.ts.services.log.contains("the scene has no analytics client"));
}

}  // namespace
}  // namespace wl
