/*
 * Raises the saved launch counter by one per start and sets blood from the value the counter held
 * before.
 */
#include "run/pre_loader.h"

#include <cstdint>

#include "engine/core/saturating.h"
#include "engine/core/services.h"
#include "run/pref_keys.h"

namespace wl {

void PreLoader::describe(Describer<PreLoader>& d) {
    d.field("zapusk", &PreLoader::zapusk);
}

void PreLoader::onStart() {
    Prefs& p = prefs();
    if (auto n = p.find(keys::zapusk)) {
        zapusk = saturatingAdd(*n, 1);
        p.set(keys::zapusk, zapusk);
        // Tests the stored number, not the raised one: the first launch stored 0.
        if (*n == 0) p.set(keys::blood, 1);
    } else {
        p.set(keys::zapusk, 0);
        p.set(keys::blood, 0);
    }
}

}  // namespace wl
