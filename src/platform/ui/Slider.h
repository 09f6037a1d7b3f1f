#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PointerHandler.h"

namespace cl {

// A horizontal slider: minValue at the left edge of its rect, maxValue at the right. A press
// puts the value under the pointer and dragging moves it (also outside the rect, held to the
// ends) until the pointer is released. The value is always held to the range (minValue and
// maxValue may be given either way round) and rounded when wholeNumbers. onValueChanged is
// raised with the new value (float) whenever it changes, by the pointer or by SetValue; never
// by SetValueWithoutNotify and never when the value stays the same.
class Slider : public Component, public PointerHandler {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    float value = 0.f;
    bool wholeNumbers = false;
    bool interactable = true;
    Event onValueChanged;

    static void bind(Binder<Slider>& b);

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetInteractable(bool on) { interactable = on; }
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    // What v becomes in this slider: held to the range, rounded when wholeNumbers.
    float held(float v) const;
    bool dragging() const { return presses_.any(); }

    bool acceptsPointer() const override { return interactable; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override { presses_.up(e.pointerId); }
    void OnPointerCancel(int id) override { presses_.up(id); }
    void Awake() override;
    void OnDisable() override { presses_.clear(); }

private:
    void setFromPointer(const PointerEvent& e);
    PressTracker presses_;
};

} // namespace cl
