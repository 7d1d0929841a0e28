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
    if (p.hasKey(keys::kZapusk)) {
        const int32_t n = p.getInt(keys::kZapusk);
        zapusk = saturatingAdd(n, 1);
        p.setInt(keys::kZapusk, zapusk);
        if (n == 0) p.setInt(keys::kBlood, 1);
    } else {
        p.setInt(keys::kZapusk, 0);
        p.setInt(keys::kBlood, 0);
    }
}

}  // namespace wl
