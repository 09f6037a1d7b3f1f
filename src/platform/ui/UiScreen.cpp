/*
 * Keeps the screen's size and safe area as an engine service, with default values for readers when
 * none is installed.
 */
#include "platform/ui/UiScreen.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace cl {

UiScreen& UiScreen::of(Engine& e) {
    if (auto* s = e.service<UiScreen>()) return *s;
    return e.install(std::make_unique<UiScreen>());
}

glm::vec2 UiScreen::sizeOf(const Engine& e) {
    const UiScreen* s = e.service<UiScreen>();
    // A const engine cannot be given the service here, so a temporary supplies the defaults.
    return s ? s->size : UiScreen().size;
}

Rect UiScreen::safeAreaOf(const Engine& e) {
    const UiScreen* s = e.service<UiScreen>();
    return s ? s->safeArea : UiScreen().safeArea;
}

void UiScreen::set(glm::vec2 s, glm::vec4 insets) {
    size = glm::max(s, glm::vec2(1.f));
    // Each inset stops at half the side: on a 1600 wide screen a left inset of 1000 becomes 800,
    // leaving a width of 800.
    const float l = std::clamp(insets.x, 0.f, size.x * 0.5f), r = std::clamp(insets.z, 0.f, size.x * 0.5f);
    const float t = std::clamp(insets.y, 0.f, size.y * 0.5f), b = std::clamp(insets.w, 0.f, size.y * 0.5f);
    safeArea = Rect{l, t, size.x - l - r, size.y - t - b};
}

} // namespace cl
