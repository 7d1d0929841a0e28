#pragma once
// The fat variant of each part sprite, by index: a part wearing the burly skin shows `_sp[i]` where it
// showed `_sp_original[i]`.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class Sprite;

class Fatman : public Component {
    WL_COMPONENT(Fatman)
  public:
    Fatman() {
        wantHooks(0);
        wantEvents(0);
    }
    std::vector<SpriteRef> _sp_original;
    std::vector<SpriteRef> _sp;

    // Every entry is compared in turn with the sprite shown at that moment, so swaps can chain. A
    // sprite with no fat variant keeps its sprite.
    void ChangeSprite(Sprite& sp) const;

    static void describe(Describer<Fatman>& d);
};

}  // namespace wl
