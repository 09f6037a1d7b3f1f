/*
 * Window points are divided by one scale, and a press that just misses a small control is moved
 * onto it before UiInput sees it. The router keeps that control's rectangle under the pointer's
 * id, so moves and the release are shifted the same way. The scale and minimum target size come
 * from setScreen; until it runs, the defaults of 1 and 48 apply.
 */
#include "frontend/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"

namespace cl {

// A 2400x1080 window gives min(1.875, 1.5) = 1.5 and a screen of 1600x720. An empty window keeps
// the defaults, so later divisions by the scale stay valid.
UiViewport UiViewport::fit(glm::vec2 window) {
    UiViewport v;
    if (window.x <= 0.f || window.y <= 0.f) return v;
    v.scale = std::min(window.x / kReferenceSize.x, window.y / kReferenceSize.y);
    v.screen = glm::max(window / v.scale, kReferenceSize);
    return v;
}

// At 320 dpi and scale 1.5 the result is 48 * 2 / 1.5 = 64. The negated tests also catch NaN.
float minTouchReference(float dpi, float scale) {
    if (!(dpi > 0.f)) dpi = 160.f;  // unknown density: 1 dp = 1 pixel
    if (!(scale > 0.f)) scale = 1.f;
    return kMinTouchDp * (dpi / 160.f) / scale;
}

// With a minimum of 48, a side of 20 starts 14 earlier and becomes 48 long; a side already long
// enough is kept.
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
    // Direct hits are checked on all targets first, so one control's slop cannot take a touch that
    // lies on its neighbour.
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
    // A control spanning x 100 to 120 takes a touch at 95 as 100.5. The inset is at most half the
    // size, so on a tiny control the bounds meet at the centre instead of crossing.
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

namespace cl {

void TouchRouter::setScreen(glm::vec2 window, float pixelScale, float dpi, glm::vec4 safeInsets) {
    viewport_ = UiViewport::fit(window);
    UiScreen::of(engine_).set(viewport_.screen, safeInsets / viewport_.scale);
    // dpi counts drawable pixels, while the viewport's scale is in points, so pixelScale converts
    // it to drawable pixels per reference pixel.
    minTouch_ = minTouchReference(dpi, viewport_.scale * std::max(pixelScale, 1e-3f));
}

static UiRect toUi(const Rect& r) { return {{r.x, r.y}, {r.width, r.height}}; }

std::vector<UiRect> TouchRouter::touchTargets() const {
    std::vector<UiRect> out;
    const auto nodes = Canvas::drawList(engine_);
    // Walking the draw list backwards puts what is drawn last, and so lies on top, first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const GameObject& o = *it->object;
        bool takes = false;
        for (const auto& c : o.components())
            if (c->enabled() && dynamic_cast<const PointerHandler*>(c.get())) takes = true;
        if (takes) out.push_back(toUi(it->rect));
    }
    return out;
}

bool TouchRouter::pointerDown(int id, glm::vec2 point) {
    const glm::vec2 raw = viewport_.toReference(point);
    const std::vector<UiRect> targets = touchTargets();
    const glm::vec2 p = applyHitSlop(raw, targets, minTouch_);
    // A leftover entry from an earlier press with this id would otherwise bend the new pointer's
    // moves.
    slopTargets_.erase(id);
    if (p != raw)
        for (const UiRect& t : targets)
            if (t.contains(p)) {
                // A copy is kept, since the target list ends with this call; later moves are
                // judged against the rectangle as it was at the press.
                slopTargets_[id] = t;
                break;
            }
    return UiInput::of(engine_).pointerDown(id, p);
}

bool TouchRouter::pointerMove(int id, glm::vec2 point) {
    glm::vec2 p = viewport_.toReference(point);
    if (auto it = slopTargets_.find(id); it != slopTargets_.end()) p = followHitSlop(p, it->second, minTouch_);
    return UiInput::of(engine_).pointerMove(id, p);
}

bool TouchRouter::pointerUp(int id, glm::vec2 point) {
    glm::vec2 p = viewport_.toReference(point);
    if (auto it = slopTargets_.find(id); it != slopTargets_.end()) {
        // The release is shifted before the entry is dropped, so letting go within the slop still
        // lands on the control.
        p = followHitSlop(p, it->second, minTouch_);
        slopTargets_.erase(it);
    }
    return UiInput::of(engine_).pointerUp(id, p);
}

void TouchRouter::cancelAll() {
    slopTargets_.clear();
    UiInput::of(engine_).cancelAll();
}

} // namespace cl
