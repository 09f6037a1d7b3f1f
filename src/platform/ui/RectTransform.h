#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

class GameObject;

// A rectangle on the 1280x720 reference canvas, in pixels: origin top-left, y down.
struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    float left() const { return x; }
    float top() const { return y; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open, so two touching widgets never both claim a point; an empty rect holds nothing.
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

// Where a widget sits inside its parent's rect. One model only, in the canvas's own axes
// (top-left origin, y down):
//   left   = parent.left + anchorMin.x * parent.width  + offsetMin.x
//   top    = parent.top  + anchorMin.y * parent.height + offsetMin.y
//   right  = parent.left + anchorMax.x * parent.width  + offsetMax.x
//   bottom = parent.top  + anchorMax.y * parent.height + offsetMax.y
// So anchors (0,0)-(1,1) with zero offsets fill the parent (the default), and a fixed 200x80
// button centred on its parent is anchors (0.5,0.5)-(0.5,0.5), offsets (-100,-40)-(100,40).
// A negative extent collapses to zero size.
//
// The parent rect is the parent object's rect; a root Canvas (a Canvas with no Canvas above it)
// spans the whole screen (UiScreen) whatever its own fields say, and an object with a SafeArea
// spans the screen's safe area. An object without a
// RectTransform behaves as the default one and fills its parent, so a plain grouping object
// needs none. The object's Transform plays no part in UI placement.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.f, 0.f};
    glm::vec2 anchorMax{1.f, 1.f};
    glm::vec2 offsetMin{0.f, 0.f};
    glm::vec2 offsetMax{0.f, 0.f};

    static void bind(Binder<RectTransform>& b);

    // The object's RectTransform, added if it has none.
    static RectTransform& on(GameObject& o);
    // The rect of any object through its parents, up to its root Canvas.
    static Rect rectOf(const GameObject& o);
    // The rect an object takes inside a given parent rect.
    static Rect placeIn(const GameObject& o, const Rect& parent);

    Rect place(const Rect& parent) const;
    Rect screenRect() const { return rectOf(gameObject()); }

    // A fixed size centred on one anchor point, moved by offset.
    void setFixed(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0.f, 0.f});
    void setStretch(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 oMin = {0.f, 0.f}, glm::vec2 oMax = {0.f, 0.f});
};

} // namespace cl
