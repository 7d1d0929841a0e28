#pragma once
// Screen views and a few named events. AnalyticsClient is the scene's analytics client (its
// tracking code is scene content); Analytics reports, before its first frame, what the loaded scene
// is: scene 0 starts a session, scene 1 is "Main Menu", scene 2 "Level " and the level's number.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace wl {

class AnalyticsClient : public Component {
    WL_COMPONENT(AnalyticsClient)
  public:
    AnalyticsClient() {
        wantHooks(0);
        wantEvents(0);
    }
    std::string trackingCode;

    void StartSession();
    void LogScreen(const std::string& title);
    void LogEvent(const std::string& category, const std::string& action, const std::string& label, int64_t value);

    static void describe(Describer<AnalyticsClient>& d) { d.field("trackingCode", &AnalyticsClient::trackingCode); }
};

class Analytics : public Component {
    WL_COMPONENT(Analytics)
  public:
    Analytics() {
        wantHooks(0);
        wantEvents(0);
    }
    Ref<AnalyticsClient> componentAnalitycs;
    int _level = 0;

    void onStart() override;
    void BuyAnimation(std::string _name);
    void BuyItems(std::string _name);
    void EventGame(std::string _name);

    static void describe(Describer<Analytics>& d);

  private:
    void send(const char* category, const std::string& action);
};

}  // namespace wl
