/*
 * Pointer holds and the scripted hold are kept apart and joined in pressed(), which asks
 * canPress() again on each read. A hold already taken is therefore masked, not dropped, while the
 * Button is not interactable, and counts again afterwards. clearPressed() drops both kinds.
 */
#include "platform/vehicle/InputControl.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace cl {

void InputControl::bind(Binder<InputControl>& b) {
    // press is overloaded, so the cast picks the form without arguments.
    b.op("press", static_cast<bool (InputControl::*)()>(&InputControl::press))
        .op("release", &InputControl::release)
        .op("clearPressed", &InputControl::clearPressed);
}

bool InputControl::canPress(std::string* why) const {
    // why is written only on a refusal; on success the caller's string keeps its old text.
    const auto refuse = [&](const char* what) {
        if (why) *why = "input control '" + gameObject().name() + "' " + what;
        return false;
    };
    if (!enabled()) return refuse("is disabled");
    if (!gameObject().activeInHierarchy()) return refuse("is not active");
    if (const auto* b = gameObject().GetComponent<Button>(); b && !b->interactable)
        return refuse("has a button that is not interactable");
    return true;
}

bool InputControl::pressed() const { return (holds_.any() || scripted_) && canPress(); }

void InputControl::clearPressed() {
    holds_.clear();
    scripted_ = false;
}

bool InputControl::press() {
    std::string why;
    return press(why);
}

bool InputControl::press(std::string& why) {
    // A refusal leaves an earlier scripted hold as it was.
    if (!canPress(&why)) return false;
    scripted_ = true;
    return true;
}

void InputControl::OnPointerDown(const PointerEvent& e) {
    // A refused press is not kept: making the button interactable later does not wake it up.
    if (canPress()) holds_.down(e.pointerId);
}

void InputControl::OnPointerMove(const PointerEvent& e) {
    if (!e.over) holds_.up(e.pointerId);
}

} // namespace cl
