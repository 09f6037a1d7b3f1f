#include "platform/ui/Button.h"

namespace cl {

void Button::bind(Binder<Button>& b) {
    b.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor);
    b.op("SetInteractable", &Button::SetInteractable);
}

glm::vec4 Button::currentColor() const {
    if (!interactable) return disabledColor;
    return pressed() ? pressedColor : normalColor;
}

void Button::OnPointerDown(const PointerEvent& e) {
    if (interactable && isActiveAndEnabled()) presses_.down(e.pointerId);
}

void Button::OnPointerUp(const PointerEvent& e) {
    if (!presses_.up(e.pointerId)) return;
    if (e.over && interactable && isActiveAndEnabled()) onClick.Invoke();
}

} // namespace cl
