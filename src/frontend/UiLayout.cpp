#include "frontend/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace cl {

UiViewport UiViewport::fit(glm::vec2 window) {
    UiViewport v;
    if (window.x <= 0.f || window.y <= 0.f) return v;
    v.scale = std::min(window.x / kReferenceSize.x, window.y / kReferenceSize.y);
    v.offset = (window - kReferenceSize * v.scale) * 0.5f;
    return v;
}

float minTouchReference(float dpi, float scale) {
    if (!(dpi > 0.f)) dpi = 160.f;  // unknown density: 1 dp = 1 pixel
    if (!(scale > 0.f)) scale = 1.f;
    return kMinTouchDp * (dpi / 160.f) / scale;
}

UiRect hitRect(const UiRect& visual, float minSize) {
    UiRect r = visual;
    for (int k = 0; k < 2; ++k)
        if (r.size[k] < minSize) {
            r.min[k] -= (minSize - r.size[k]) * 0.5f;
            r.size[k] = minSize;
        }
    return r;
}

static float distanceTo(const UiRect& r, glm::vec2 p) {
    const glm::vec2 q = glm::clamp(p, r.min, r.max());
    return glm::length(p - q);
}

glm::vec2 applyHitSlop(glm::vec2 p, const std::vector<UiRect>& targets, float minSize) {
    for (const UiRect& t : targets)
        if (t.contains(p)) return p;
    const UiRect* best = nullptr;
    float bestDist = 0.f;
    for (const UiRect& t : targets) {
        if (!hitRect(t, minSize).contains(p)) continue;
        const float d = distanceTo(t, p);
        if (!best || d < bestDist) {
            best = &t;
            bestDist = d;
        }
    }
    if (!best) return p;
    // Just inside, not on the border, so a hit test with either inclusive or exclusive edges
    // takes it.
    const glm::vec2 inset = glm::min(best->size * 0.5f, glm::vec2(0.5f));
    return glm::clamp(p, best->min + inset, best->max() - inset);
}

} // namespace cl

namespace cl {
glm::vec2 followHitSlop(glm::vec2 p, const UiRect& pressed, float minSize) {
    if (pressed.contains(p) || !hitRect(pressed, minSize).contains(p)) return p;
    const glm::vec2 inset = glm::min(pressed.size * 0.5f, glm::vec2(0.5f));
    return glm::clamp(p, pressed.min + inset, pressed.max() - inset);
}
} // namespace cl
