#pragma once
// The start scene's gate in front of the main menu: asks a location service which country the
// device is in and, where the country is on the list and no consent answer is saved yet, shows the
// consent question. Otherwise (no network, no service configured, a failed or unreadable lookup,
// a country not on the list, an answer already saved) it goes straight on to the main menu.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace wl {

struct WebReply;

// The location service's reply: a JSON object whose string members of these names are taken.
struct Stats {
    std::string ip, hostname, city, region, country, loc, postal, org;
};
// False, with the reason (and where), when `text` is not a JSON object. Members of other names or
// of other types are left alone.
bool readStats(std::string_view text, Stats& out, std::string& error);

class GetCountry : public Component {
    WL_COMPONENT(GetCountry)
  public:
    GetCountry() {
        wantHooks(0);
        wantEvents(0);
    }
    Ref<SceneObject> PanelQ, PanelY, PanelN;
    std::string linq;  // empty: the "locationAddress" setting
    std::string _return;
    std::vector<std::string> Codes;

    static constexpr int kMenuScene = 1;

    void onStart() override;
    void ForRefresh();
    void OpenQ();
    void OpenY();
    void OpenN();
    void ChangeConsentValue(int _int);
    void LearnMore(std::string _url);
    void NextScene();

    static void describe(Describer<GetCountry>& d);

  private:
    Routine GetCountryCode(std::shared_ptr<const WebReply> _www);
};

}  // namespace wl
