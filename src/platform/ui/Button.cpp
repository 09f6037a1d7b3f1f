/*
 * Binds the button's fields for scene files and picks its tint from the press state kept by
 * Clickable.
 */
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
    // Without this test a disabled button would show normalColor, since pressed() is false then.
    if (!interactable) return disabledColor;
    return pressed() ? pressedColor : normalColor;
}

} // namespace cl
