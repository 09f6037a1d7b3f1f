/*
 * Records presses by pointer and turns a matching release into OnClicked.
 */
#include "platform/ui/Clickable.h"

namespace cl {

void Clickable::OnPointerDown(const PointerEvent& e) {
    if (interactable && isActiveAndEnabled()) presses_.down(e.pointerId);
}

void Clickable::OnPointerUp(const PointerEvent& e) {
    // Ends the press even when no click follows.
    if (!presses_.up(e.pointerId)) return;
    if (e.over && interactable && isActiveAndEnabled()) OnClicked();
}

} // namespace cl
