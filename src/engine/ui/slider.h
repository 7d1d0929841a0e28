#pragma once
// A slider of the interface: range, value and the actions run when the value changes.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace wl {

class Slider : public Component {
    WL_COMPONENT(Slider)
public:
    Slider() { wantHooks(0); }
    float minValue = 0, maxValue = 1;
    ActionList onValueChanged;
    int createOrder() const override { return -1; }
    float value() const { return value_; }
    // Clamps to the range; runs the value-changed actions when the value changes.
    void setValue(float v) {
        v = v < minValue ? minValue : (v > maxValue ? maxValue : v);
        if (v == value_) return;
        value_ = v;
        onValueChanged.invoke(value_);
    }
    static void describe(Describer<Slider>& d) {
        d.field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("value", &Slider::value_)
            .field("onValueChanged", &Slider::onValueChanged);
    }

private:
    float value_ = 0;
};

}  // namespace wl
