#include "menus/show_when_worn.h"

#include "engine/core/prefs.h"
#include "engine/core/scene_object.h"
#include "run/pref_keys.h"

namespace wl {

void ShowWhenWorn::onCreate() {
    // No skin saved: the plain look is worn.
    object().setActive(prefs().find(keys::skin).value_or(0) == skin);
}

}  // namespace wl
