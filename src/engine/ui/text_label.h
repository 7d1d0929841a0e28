#pragma once
// A text label of the interface: its text, colour and size. Drawn by the interface renderer.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace wl {

class TextLabel : public Component {
    WL_COMPONENT(TextLabel)
public:
    TextLabel() { wantHooks(0); }
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 24;  // pixels at the reference resolution
    int createOrder() const override { return -1; }
    void setText(std::string t) { text = std::move(t); }
    static void describe(Describer<TextLabel>& d) {
        d.field("text", &TextLabel::text).field("color", &TextLabel::color).field("fontSize", &TextLabel::fontSize);
    }
};

}  // namespace wl
