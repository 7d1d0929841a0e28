#pragma once
// A sprite on an object: which vector shape it shows (by name), its colour (multiplied into the
// shape's own colours), its sorting order, and whether it is shown. Drawn by the renderer.
#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/draw_lists.h"

namespace wl {

class Sprite : public Drawable {
    WL_COMPONENT(Sprite)
  public:
    Sprite() : Drawable(DrawKind::Sprite) {
        wantHooks(0);
        wantEvents(0);
    }
    SpriteRef sprite;
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
    bool flipX = false, flipY = false;
    int createOrder() const override { return -1; }
    int drawOrder() const override { return sortingOrder; }
    static void describe(Describer<Sprite>& d) {
        d.field("sprite", &Sprite::sprite)
            .field("color", &Sprite::color)
            .field("sortingOrder", &Sprite::sortingOrder)
            .field("flipX", &Sprite::flipX)
            .field("flipY", &Sprite::flipY);
    }
};

}  // namespace wl
