/*
 * Looks up the saved level once, at creation, and switches the object off when the list lacks it;
 * an empty list hides it on every level.
 */
#include "menus/show_on_levels.h"

#include <algorithm>

#include "engine/core/prefs.h"
#include "engine/core/scene_object.h"
#include "run/pref_keys.h"

namespace wl {

bool ShowOnLevels::offered(int32_t level) const {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

void ShowOnLevels::onCreate() {
    const int32_t level = prefs().find(keys::curLevel).value_or(fallbackLevel);
    if (!offered(level)) object().setActive(false);
}

}  // namespace wl
