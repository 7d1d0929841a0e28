#pragma once
// An image of the interface: a sprite (fitted to its rectangle) or, without one, a plain rectangle
// of its colour; a fill amount (0..1) that shows only part of it, from the left or from the bottom.
// A visible image catches pointers, so a dialog's backdrop keeps clicks off what lies behind it.
#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace wl {

class Picture;

class Image : public Component {
    WL_COMPONENT(Image)
  public:
    Image() {
        wantHooks(0);
        wantEvents(0);
    }
    SpriteRef sprite;
    Color color{1, 1, 1, 1};
    float fillAmount = 1;
    std::string fillMethod = "horizontal";  // or "vertical"
    bool preserveAspect = false;
    bool raycastTarget = true;
    // A raster picture set by code (a downloaded icon); drawn in place of the sprite while set.
    std::shared_ptr<const Picture> picture;
    int createOrder() const override { return -1; }
    static void describe(Describer<Image>& d) {
        d.field("sprite", &Image::sprite)
            .field("color", &Image::color)
            .field("fillAmount", &Image::fillAmount)
            .field("fillMethod", &Image::fillMethod)
            .field("preserveAspect", &Image::preserveAspect)
            .field("raycastTarget", &Image::raycastTarget);
    }
};

}  // namespace wl
