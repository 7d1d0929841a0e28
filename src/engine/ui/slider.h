#pragma once
// A slider of the interface: range, value and the actions run when the value changes. Dragging it
// with a touch or the mouse sets the value from the pointer's place along the track.
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace wl {

class Slider : public Component {
    WL_COMPONENT(Slider)
  public:
    Slider() {
        wantHooks(0);
        wantEvents(0);
    }
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    ActionList onValueChanged;
    Color trackColor{0.16f, 0.13f, 0.11f, 0.85f};
    Color fillColor{0.96f, 0.72f, 0.25f, 1};
    Color handleColor{1, 0.97f, 0.9f, 1};
    int createOrder() const override { return -1; }
    float value() const { return value_; }
    // Clamps to the range; runs the value-changed actions when the value changes.
    void setValue(float v) {
        float lo = minValue < maxValue ? minValue : maxValue, hi = minValue < maxValue ? maxValue : minValue;
        v = v < lo ? lo : (v > hi ? hi : v);
        if (wholeNumbers) v = std::round(v);
        if (v == value_) return;
        value_ = v;
        onValueChanged.invoke(value_);
    }
    // Sets the value without running the actions (loading, code that restores a saved value).
    void setValueWithoutNotify(float v) { value_ = v; }
    // The value as a fraction 0..1 of the range.
    float normalized() const {
        return maxValue != minValue ? clampf((value_ - minValue) / (maxValue - minValue), 0, 1) : 0;
    }
    void setNormalized(float t) { setValue(minValue + clampf(t, 0, 1) * (maxValue - minValue)); }
    static void describe(Describer<Slider>& d) {
        d.field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("value", &Slider::value_)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("interactable", &Slider::interactable)
            .field("onValueChanged", &Slider::onValueChanged)
            .field("trackColor", &Slider::trackColor)
            .field("fillColor", &Slider::fillColor)
            .field("handleColor", &Slider::handleColor);
        d.method("SetValue", &Slider::setValue);
    }

  private:
    float value_ = 0;
};

}  // namespace wl
