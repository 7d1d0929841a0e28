#pragma once
// An image of the interface: a sprite, a colour and a fill amount (0..1, filled from the left).
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace wl {

class Image : public Component {
    WL_COMPONENT(Image)
public:
    Image() { wantHooks(0); }
    SpriteRef sprite;
    Color color{1, 1, 1, 1};
    float fillAmount = 1;
    int createOrder() const override { return -1; }
    static void describe(Describer<Image>& d) {
        d.field("sprite", &Image::sprite).field("color", &Image::color).field("fillAmount", &Image::fillAmount);
    }
};

}  // namespace wl
