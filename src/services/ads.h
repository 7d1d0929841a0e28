#pragma once
// Starts the advertising network once per run: the first Ads component stays across scene loads
// and initialises the network before its first frame (location-permission check off, the
// application key from the settings, interstitial + banner + rewarded video); later ones remove
// themselves without starting anything.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class Scene;
struct Services;

class Ads : public Component {
    WL_COMPONENT(Ads)
  public:
    Ads() {
        wantHooks(0);
        wantEvents(0);
    }
    // Interstitial 3, banner 4 and rewarded video 128.
    static constexpr int kAdTypes = 135;

    // The one Ads: found in the loaded scenes, or made (an object "Ads") when there is none.
    static Ads* Instance(Services& s);

    void onCreate() override;
    void onStart() override;
    // Shows the network's interstitial when one is ready.
    void ShowIntersitial();

    static void describe(Describer<Ads>& d) { d.method("ShowIntersitial", &Ads::ShowIntersitial); }

  private:
    static Ads* find(Services& s);
    bool duplicate_ = false;
};

}  // namespace wl
