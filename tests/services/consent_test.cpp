// The start scene's consent gate against a location service on 127.0.0.1 that the test runs.
#include <gtest/gtest.h>

#include "services/get_country.h"
#include "run/pref_keys.h"
#include "services/services_rig.h"
#include "support/loopback_server.h"

namespace wl {
namespace {

using test::LoopbackServer;
using test::ServicesRig;

// The three panels start inactive and are bound to the component by their paths, so an active Q
// can only mean that the gate raised the question.
constexpr const char* kStart = R"({ "objects": [ { "name": "Gate",
  "components": [ { "type": "GetCountry", "PanelQ": "#Gate/Q", "PanelY": "#Gate/Y", "PanelN": "#Gate/N",
                    "Codes": ["FR", "DE", "GB"] } ],
  "children": [ { "name": "Q", "active": false }, { "name": "Y", "active": false }, { "name": "N", "active": false } ] } ] })";

// Joins a local server that gives one prepared reply with a rig whose start scene holds the gate.
// Preferences and scenes may still be changed until asks() starts the run.
struct Gate {
    explicit Gate(LoopbackServer::Reply reply, float timeout = 5) : rig("VIVO", WebLimits{timeout, 1 << 20, 5}) {
        server.route("/where", std::move(reply));
        // The gate takes the service's address from the preferences, so it has to be stored before
        // the scene starts.
        rig.prefs().set(keys::locationAddress, server.url("/where"));
        rig.scenes[0] = kStart;
    }
    // Starts the scene and runs until the lookup is over; true when the question is up.
    bool asks() {
        rig.start(0);
        rig.frame();
        rig.settle();
        rig.frame();
        // The object may be gone once the menu has been loaded, so a missing panel counts as not
        // asking.
        return rig.find("Gate/Q") && rig.find("Gate/Q")->activeSelf();
    }
    bool wentToMenu() { return rig.activeIndex() == 1; }
    // Declared before the rig, so it is destroyed after it and outlives any lookup the rig still
    // holds.
    LoopbackServer server;
    ServicesRig rig;
};

TEST(ConsentGate, AsksOnlyForACountryOnTheListWithNoAnswerSaved) {
    struct Case {
        const char* name;
        LoopbackServer::Reply reply;
        bool asks;
    };
    // The country must match a listed code exactly, so "de" does not count. A usable body under
    // status 500 is ignored, the malformed reply lacks its closing brace, and the oversized one
    // passes the limit of 1 << 20 bytes because the JSON around the padding comes on top.
    const Case cases[] = {
        {"listed", {200, R"({"ip":"1.2.3.4","country":"DE","city":"Berlin"})"}, true},
        {"listed, extra members", {200, R"({"country":"GB","asn":{"n":1},"extra":[1,2]})"}, true},
        {"other case", {200, R"({"country":"de"})"}, false},
        {"not listed", {200, R"({"country":"US"})"}, false},
        {"no country", {200, R"({"ip":"1.2.3.4"})"}, false},
        {"country not a string", {200, R"({"country":7})"}, false},
        {"empty country", {200, R"({"country":""})"}, false},
        {"empty reply", {200, ""}, false},
        {"malformed JSON", {200, R"({"country":"DE")"}, false},
        {"not an object", {200, R"(["DE"])"}, false},
        {"server error", {500, R"({"country":"DE"})"}, false},
        {"closed without a reply", {200, "", {}, false, true}, false},
        {"oversized", {200, std::string(R"({"country":"DE","pad":")") + std::string(1 << 20, 'x') + "\"}"}, false},
    };
    for (const Case& c : cases) {
        Gate g(c.reply);
        EXPECT_EQ(g.asks(), c.asks) << c.name;
        // Exactly one of the two outcomes must hold: the question is up, or the game has moved on
        // to the menu.
        EXPECT_EQ(g.wentToMenu(), !c.asks) << c.name;
        // One request even after a failure, so the gate does not try again.
        EXPECT_EQ(g.server.requests("/where"), 1) << c.name;
    }
}

TEST(ConsentGate, ASlowServerHitsTheBoundAndTheGameGoesOn) {
    LoopbackServer::Reply slow{200, R"({"country":"DE"})"};
    // The server keeps the reply back, so only the 0.2 s limit can end the lookup.
    slow.hold = true;
    Gate g(slow, 0.2f);
    EXPECT_FALSE(g.asks());
    EXPECT_TRUE(g.wentToMenu());
    EXPECT_TRUE(g.rig.ts.services.log.contains("no reply within 0.2 s"));
}

TEST(ConsentGate, AnySavedAnswerSkipsTheQuestionAndTheButtonsStoreOne) {
    // A saved 0 skips the question just as 1 and 7 do: what counts is that an answer exists, not
    // its value.
    for (int saved : {0, 1, 7}) {
        Gate g({200, R"({"country":"FR"})"});
        g.rig.prefs().set(keys::consentValue, saved);
        EXPECT_FALSE(g.asks()) << saved;
        EXPECT_TRUE(g.wentToMenu());
    }
    Gate g({200, R"({"country":"FR"})"});
    ASSERT_TRUE(g.asks());
    auto* gate = g.rig.scene().find<GetCountry>();
    EXPECT_EQ(gate->_return, "FR");
    gate->OpenN();
    EXPECT_TRUE(g.rig.find("Gate/N")->activeSelf());
    gate->ChangeConsentValue(0);
    gate->NextScene();
    // The scene change is checked only after another frame has run.
    g.rig.frame();
    EXPECT_TRUE(g.wentToMenu());
    EXPECT_TRUE(g.rig.prefs().has(keys::consentValue));
    // A stored 0 must stay distinct from no entry, or the next start would ask again.
    EXPECT_EQ(g.rig.prefs().find(keys::consentValue), std::optional<int32_t>(0));
}

TEST(ConsentGate, OfflineOrWithoutAServiceGoesStraightToTheMenuWithoutALookup) {
    {
        Gate g({200, R"({"country":"DE"})"});
        g.rig.online = false;
        EXPECT_FALSE(g.asks());
        EXPECT_TRUE(g.wentToMenu());
        EXPECT_EQ(g.server.requests("/where"), 0);
    }
    {
        Gate g({200, R"({"country":"DE"})"});
        // The constructor stored the address, so removing it here leaves the gate online but with
        // nowhere to ask.
        g.rig.prefs().erase(keys::locationAddress);
        EXPECT_FALSE(g.asks());
        EXPECT_TRUE(g.wentToMenu());
        EXPECT_EQ(g.server.requests("/where"), 0);
    }
    {
        Gate g({200, R"({"country":"DE"})"});
        // No codes are given here, yet the lookup is still made, as the count of 1 shows; the
        // country just matches nothing.
        g.rig.scenes[0] = R"({ "objects": [ { "name": "Gate", "components": [ { "type": "GetCountry" } ] } ] })";
        EXPECT_FALSE(g.asks()) << "an empty list asks nobody";
        EXPECT_TRUE(g.wentToMenu());
        EXPECT_EQ(g.server.requests("/where"), 1);
    }
}

TEST(ConsentGate, FramesRunOnWhileTheLookupIsHeldAndTheReplyCountsOnceReleased) {
    LoopbackServer::Reply held{200, R"({"country":"DE"})"};
    held.hold = true;
    Gate g(held);
    g.rig.start(0);
    g.rig.frame();
    // Waits until the request has reached the server, so the 120 frames below really run during an
    // open lookup.
    g.server.waitForRequests("/where", 1);
    for (int i = 0; i < 120; ++i) g.rig.frame();
    EXPECT_EQ(g.rig.activeIndex(), 0) << "still waiting, not stuck";
    EXPECT_FALSE(g.rig.find("Gate/Q")->activeSelf());
    g.server.release();
    g.rig.settle();
    g.rig.frame();
    EXPECT_TRUE(g.rig.find("Gate/Q")->activeSelf());
    EXPECT_EQ(g.rig.activeIndex(), 0);
}

TEST(ConsentGate, LearnMoreOpensTheAddressAsItIs) {
    ServicesRig rig;
    rig.scenes[0] = kStart;
    // Being offline keeps the start of this scene from making a lookup.
    rig.online = false;
    rig.start(0);
    auto* gate = rig.scene().find<GetCountry>();
    gate->LearnMore("https://wreckline.example/privacy?a=1;b");
    gate->LearnMore("");
    // The query and the semicolon arrive unchanged, and an empty address is passed on rather than
    // dropped.
    EXPECT_EQ(rig.opener->opened, (std::vector<std::string>{"https://wreckline.example/privacy?a=1;b", ""}));
}

TEST(LocationReply, FillsOnlyTheNamedStringMembers) {
    Stats s;
    std::string err;
    ASSERT_TRUE(readStats(R"({"ip":"1.2.3.4","hostname":"h","city":"c","region":"r","country":"NO","loc":"1,2",
                              "postal":"0150","org":"AS1","timezone":"x","country_name":"Norway"})",
                          s, err));
    EXPECT_EQ(s.ip + s.hostname + s.city + s.region + s.country + s.loc + s.postal + s.org, "1.2.3.4hcrNO1,20150AS1");
    EXPECT_FALSE(readStats("{\"country\":", s, err));
    EXPECT_NE(err.find("line 1"), std::string::npos) << err;
    // This is valid JSON but not an object, so it gets a message of its own instead of a position
    // in the text.
    EXPECT_FALSE(readStats("\"DE\"", s, err));
    EXPECT_NE(err.find("expected a JSON object"), std::string::npos) << err;
}

}  // namespace
}  // namespace wl
