/*
 * Reports sessions, screens and events to the platform's analytics log under the tracking code of
 * the scene's client. On start the reporter looks up that client, keeps a handle to it and chooses
 * the first report by scene index; later events pass through send, which reads the same handle. A
 * missing client is logged as an error, while a missing platform log drops the report silently.
 */
#include "services/analytics.h"

#include "engine/core/prefs.h"
#include "engine/core/saturating.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "platform/platform.h"
#include "run/pref_keys.h"

namespace wl {

namespace {
AnalyticsLog* sink(Services& s) { return s.platform ? s.platform->analytics.get() : nullptr; }
}  // namespace

void AnalyticsClient::StartSession() {
    if (AnalyticsLog* a = sink(services())) a->startSession(trackingCode);
}

void AnalyticsClient::LogScreen(const std::string& title) {
    if (AnalyticsLog* a = sink(services())) a->screen(trackingCode, title);
}

void AnalyticsClient::LogEvent(const std::string& category, const std::string& action, const std::string& label,
                               int64_t value) {
    if (AnalyticsLog* a = sink(services())) a->event(trackingCode, category, action, label, value);
}

void Analytics::describe(Describer<Analytics>& d) {
    d.method("BuyAnimation", &Analytics::BuyAnimation)
        .method("BuyItems", &Analytics::BuyItems)
        .method("EventGame", &Analytics::EventGame);
}

void Analytics::onStart() {
    componentAnalitycs = scene().find<AnalyticsClient>();
    AnalyticsClient* client = componentAnalitycs.get();
    // The scene's own build index serves only where there is no scene manager.
    const int index = services().scenes ? services().scenes->activeIndex() : scene().buildIndex();
    // Tested before the client, so a scene outside 0 to 2 may do without one and start raises no
    // error.
    if (index < 0 || index > 2) return;
    if (!client) {
        log().error("Analytics on \"" + object().name() + "\": the scene has no analytics client; nothing is reported");
        return;
    }
    if (index == 0) {
        client->StartSession();
    } else if (index == 1) {
        client->LogScreen("Main Menu");
    } else {
        // The title is one above the stored value: 0 gives "Level 1", 4 gives "Level 5". The
        // saturating sum keeps the largest value from overflowing.
        _level = saturatingAdd(prefs().get(keys::curLevel), 1);
        client->LogScreen("Level " + std::to_string(_level));
    }
}

// Relies on onStart having filled the handle; with no client behind it the event is dropped with
// an error.
void Analytics::send(const char* category, const std::string& action) {
    AnalyticsClient* client = componentAnalitycs.get();
    if (!client) {
        log().error("Analytics on \"" + object().name() + "\": the scene has no analytics client; nothing is reported");
        return;
    }
    client->LogEvent(category, action, "Default Description", 0);
}

void Analytics::BuyAnimation(std::string _name) { send("Animation Category", _name); }
void Analytics::BuyItems(std::string _name) { send("Items Category", _name); }
void Analytics::EventGame(std::string _name) { send("Event", _name); }

}  // namespace wl
