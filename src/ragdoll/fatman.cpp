/*
 * Swaps a sprite for its variant by matching names, walking both lists in step and stopping at the
 * shorter one's end.
 */
#include "ragdoll/fatman.h"

#include "engine/render/sprite.h"

namespace wl {

void Fatman::describe(Describer<Fatman>& d) {
    d.field("_sp_original", &Fatman::_sp_original).field("_sp", &Fatman::_sp);
}

void Fatman::ChangeSprite(Sprite& sp) const {
    for (size_t i = 0; i < _sp_original.size() && i < _sp.size(); ++i)
        if (sp.sprite.name == _sp_original[i].name) sp.sprite = _sp[i];
}

}  // namespace wl
