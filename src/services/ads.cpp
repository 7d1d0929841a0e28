/*
 * Keeps one component in charge of the advertising network. The lookup searches the persistent
 * scene before the active one and passes over components marked as duplicates; creation uses it to
 * decide which component stays, and start then sets up the network from that one alone.
 */
#include "services/ads.h"

#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "platform/platform.h"
#include "run/pref_keys.h"

namespace wl {

Ads* Ads::find(Services& s) {
    if (!s.scenes) return nullptr;
    for (Scene* scene : {&s.scenes->persistent(), s.scenes->active()}) {
        if (!scene) continue;
        for (Ads* a : scene->findAll<Ads>())
            if (!a->duplicate_) return a;
    }
    return nullptr;
}

Ads* Ads::Instance(Services& s) {
    if (Ads* a = find(s)) return a;
    if (!s.scenes) return nullptr;
    Scene* scene = s.scenes->active() ? s.scenes->active() : &s.scenes->persistent();
    Ads* made = scene->createObject("Ads")->add<Ads>();
    s.log.write("Could not locate an Ads object. Ads was generated automatically.");
    return made;
}

void Ads::onCreate() {
    Ads* first = find(services());
    if (first && first != this) {
        // Marked before the removal, so that find and onStart pass this component over for as long
        // as it still exists.
        duplicate_ = true;
        scene().remove(&object());
        return;
    }
    if (services().scenes) services().scenes->keepAcrossLoads(&object());
}

void Ads::onStart() {
    if (duplicate_) return;
    AdNetwork* net = services().platform ? services().platform->adNetwork.get() : nullptr;
    if (!net) return;
    net->disableLocationPermissionCheck();
    // The mask is 3 + 4 + 128 = 135; the 3 is the same interstitial value that ShowIntersitial
    // asks for.
    net->initialize(prefs().get(keys::adNetworkKey), kAdTypes);
}

void Ads::ShowIntersitial() {
    AdNetwork* net = services().platform ? services().platform->adNetwork.get() : nullptr;
    if (net && net->isLoaded(3)) net->show(3);
    log().write("ads");
}

}  // namespace wl
