/*
 * Polls the `sleep` flag of each listed figure every frame; once one is set, it calls UpStandStick
 * on its own figure and `activate` ends the polling.
 */
#include "ragdoll/pyramide_stick.h"

#include "engine/core/scene_object.h"
#include "ragdoll/enemy.h"

namespace wl {

void PyramideStick::describe(Describer<PyramideStick>& d) {
    d.field("_pForse", &PyramideStick::_pForse).field("activate", &PyramideStick::activate);
}

void PyramideStick::onFrame() {
    if (activate) return;
    for (const Ref<Enemy>& other : _pForse) {
        if (!other || !other->sleep) continue;
        if (Enemy* self = object().get<Enemy>()) self->UpStandStick();
        activate = true;
    }
}

}  // namespace wl
