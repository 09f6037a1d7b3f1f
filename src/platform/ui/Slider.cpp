/*
 * Turns pointer positions into a value within the slider's range. A press or a tracked move goes
 * through setFromPointer to SetValue, which shapes the number with held, stores it and raises the
 * event. Awake and SetValueWithoutNotify use the same shaping but stay silent.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace cl {

void Slider::bind(Binder<Slider>& b) {
    b.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("onValueChanged", &Slider::onValueChanged);
    b.op("SetValue", &Slider::SetValue)
        .op("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .op("SetInteractable", &Slider::SetInteractable);
}

float Slider::held(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    // Rounding can leave a fractional range, so it is pulled back in: for 0.4 to 2.6, a value of
    // 2.6 rounds to 3 and becomes 2.
    if (wholeNumbers) {
        float r = std::round(v);
        if (r > hi) r = std::floor(hi);
        if (r < lo) r = std::ceil(lo);
        if (r >= lo && r <= hi) v = r;  // a range with no whole number in it keeps the held value
    }
    return v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetValue(float v) {
    v = held(v);
    if (v == value) return;
    // Stored before the event, so a listener that reads the slider sees the new value.
    value = v;
    onValueChanged.Invoke(Arg{value});
}

void Slider::SetValueWithoutNotify(float v) { value = held(v); }

void Slider::Awake() {
    // An authored value outside the range is brought inside it quietly, as the setter would.
    value = held(value);
}

void Slider::setFromPointer(const PointerEvent& e) {
    const Rect r = RectTransform::rectOf(gameObject());
    // A rect without width gives t = 0, hence minValue. With minValue 10 and maxValue 0, t = 0.25
    // gives 7.5.
    const float t = r.width > 0.f ? std::clamp((e.position.x - r.x) / r.width, 0.f, 1.f) : 0.f;
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    // A press refused here is not recorded, so its later moves are ignored too.
    if (!interactable || !isActiveAndEnabled()) return;
    presses_.down(e.pointerId);
    setFromPointer(e);
}

void Slider::OnPointerMove(const PointerEvent& e) {
    if (presses_.holds(e.pointerId) && interactable && isActiveAndEnabled()) setFromPointer(e);
}

} // namespace cl
