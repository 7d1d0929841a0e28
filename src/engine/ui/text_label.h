#pragma once
// A text label of the interface: its text, colour and size (reference pixels, scaled with the
// canvas), aligned in its rectangle and centred vertically; optionally wrapped to the rectangle's
// width and given a drop shadow. Drawn by its canvas.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace wl {

class TextLabel : public Component {
    WL_COMPONENT(TextLabel)
  public:
    TextLabel() {
        wantHooks(0);
        wantEvents(0);
    }
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 24;               // pixels at the reference resolution
    std::string alignment = "center";  // "left", "center" or "right"
    bool wrap = false;
    Color shadowColor{0, 0, 0, 0};
    int createOrder() const override { return -1; }
    void setText(std::string t) { text = std::move(t); }
    static void describe(Describer<TextLabel>& d) {
        d.field("text", &TextLabel::text)
            .field("color", &TextLabel::color)
            .field("fontSize", &TextLabel::fontSize)
            .field("alignment", &TextLabel::alignment)
            .field("wrap", &TextLabel::wrap)
            .field("shadowColor", &TextLabel::shadowColor);
        d.method("SetText", &TextLabel::setText);
    }
};

}  // namespace wl
