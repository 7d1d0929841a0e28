#pragma once
// Where an interface object sits inside its parent's rectangle, in canvas units (reference pixels,
// origin bottom-left, y up). The anchors are fractions of the parent's rectangle; with both anchors
// equal the object keeps `size`, with them apart it stretches and `size` is added to the stretch.
// `position` moves the pivot from its anchored place. The object's local scale (an animation's
// pulse, a pressed button's shrink) applies about the pivot. An interface object without a UiRect
// fills its parent.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace wl {

struct UiBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

class UiRect : public Component {
    WL_COMPONENT(UiRect)
  public:
    UiRect() {
        wantHooks(0);
        wantEvents(0);
    }
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100, 100};
    int createOrder() const override { return -1; }

    // This rectangle inside the parent's.
    UiBox layout(const UiBox& parent) const {
        float ax0 = parent.x0 + anchorMin.x * parent.width(), ax1 = parent.x0 + anchorMax.x * parent.width();
        float ay0 = parent.y0 + anchorMin.y * parent.height(),
              ay1 = parent.y0 + anchorMax.y * parent.height();
        float w = (ax1 - ax0) + size.x, h = (ay1 - ay0) + size.y;
        float px = ax0 + (ax1 - ax0) * pivot.x + position.x, py = ay0 + (ay1 - ay0) * pivot.y + position.y;
        return {px - pivot.x * w, py - pivot.y * h, px + (1 - pivot.x) * w, py + (1 - pivot.y) * h};
    }
    void setAnchors(Vec2 lo, Vec2 hi) { anchorMin = lo, anchorMax = hi; }
    // Fills the parent exactly.
    void stretch() { anchorMin = {0, 0}, anchorMax = {1, 1}, size = {0, 0}, position = {0, 0}; }

    static void describe(Describer<UiRect>& d) {
        d.field("anchorMin", &UiRect::anchorMin)
            .field("anchorMax", &UiRect::anchorMax)
            .field("pivot", &UiRect::pivot)
            .field("position", &UiRect::position)
            .field("size", &UiRect::size);
    }
};

}  // namespace wl
