#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PointerHandler.h"

namespace cl {

// An on/off switch. A click (release over the toggle that was pressed, as for a button) flips
// isOn. onValueChanged is raised with the new state (bool) whenever isOn changes, by a click or
// by SetIsOn; never by SetIsOnWithoutNotify, and never when the state stays the same.
class Toggle : public Component, public PointerHandler {
public:
    bool isOn = false;
    bool interactable = true;
    Event onValueChanged;

    static void bind(Binder<Toggle>& b);

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn = on; }
    void SetInteractable(bool on) { interactable = on; }
    bool pressed() const { return interactable && presses_.anyOver(); }

    bool acceptsPointer() const override { return interactable; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override { presses_.move(e.pointerId, e.over); }
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerCancel(int id) override { presses_.up(id); }
    void OnDisable() override { presses_.clear(); }

private:
    PressTracker presses_;
};

} // namespace cl
