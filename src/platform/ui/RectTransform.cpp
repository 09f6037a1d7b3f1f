/*
 * Turns anchors and offsets into screen rects, each relative to its parent's. place does the
 * arithmetic for one object, placeIn decides which layout rule applies, and rectOf repeats placeIn
 * from below the root canvas down to the object. Canvas uses placeIn from the same full-screen
 * start, so single lookups agree with the draw list.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiScreen.h"

namespace cl {

void RectTransform::bind(Binder<RectTransform>& b) {
    b.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("offsetMin", &RectTransform::offsetMin)
        .field("offsetMax", &RectTransform::offsetMax);
}

RectTransform& RectTransform::on(GameObject& o) {
    if (auto* rt = o.GetComponent<RectTransform>()) return *rt;
    return o.AddComponent<RectTransform>();
}

Rect RectTransform::place(const Rect& p) const {
    // Anchors are fractions of the parent, offsets are pixels. In a parent at 0, 1280 wide,
    // anchors of 0.5 with offsets -100 and 100 give left 540, right 740.
    const float l = p.x + anchorMin.x * p.width + offsetMin.x;
    const float t = p.y + anchorMin.y * p.height + offsetMin.y;
    const float r = p.x + anchorMax.x * p.width + offsetMax.x;
    const float b = p.y + anchorMax.y * p.height + offsetMax.y;
    // Edges that cross give a zero size, never a negative one.
    return Rect{l, t, std::max(0.f, r - l), std::max(0.f, b - t)};
}

Rect RectTransform::placeIn(const GameObject& o, const Rect& parent) {
    // An enabled SafeArea overrides both the parent's rect and the object's own RectTransform.
    if (const auto* sa = o.GetComponent<SafeArea>(); sa && sa->enabled()) return UiScreen::safeAreaOf(o.engine());
    if (const auto* rt = o.GetComponent<RectTransform>()) return rt->place(parent);
    return parent;
}

Rect RectTransform::rectOf(const GameObject& o) {
    // The chain from the object up; the topmost Canvas in it is the root canvas.
    std::vector<const GameObject*> chain;
    for (const GameObject* g = &o; g; g = g->parent()) chain.push_back(g);
    size_t start = chain.size();  // index of the root canvas in chain, or size() if none
    // Walks from the far end of the chain, so the first Canvas found is the topmost.
    for (size_t i = chain.size(); i-- > 0;)
        if (chain[i]->GetComponent<Canvas>()) {
            start = i;
            break;
        }
    const glm::vec2 screen = UiScreen::sizeOf(o.engine());
    Rect r{0.f, 0.f, screen.x, screen.y};
    // Begins one below the root canvas, which keeps the full screen. Without a canvas, start is
    // the chain's size and every object is placed.
    for (size_t i = start; i-- > 0;) r = placeIn(*chain[i], r);
    return r;
}

void RectTransform::setFixed(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    anchorMin = anchorMax = anchor;
    // Half the size on either side makes offset the centre's distance from the anchor.
    offsetMin = offset - size * 0.5f;
    offsetMax = offset + size * 0.5f;
}

void RectTransform::setStretch(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 oMin, glm::vec2 oMax) {
    anchorMin = aMin;
    anchorMax = aMax;
    offsetMin = oMin;
    offsetMax = oMax;
}

} // namespace cl
