#pragma once
#include <map>
#include <vector>

#include <glm/glm.hpp>

namespace cl {

// The on-screen layout is authored in reference pixels of a 1280x720 landscape screen.
inline constexpr glm::vec2 kReferenceSize{1280.f, 720.f};

struct UiRect {
    glm::vec2 min{0.f};
    glm::vec2 size{0.f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 centre() const { return min + size * 0.5f; }
    // Half-open, as the widgets' own hit test.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y; }
};

// How reference pixels land in the window: one uniform scale, the largest at which the whole
// 1280x720 layout fits (match height on wide screens, match width on narrow ones), so nothing
// is ever cut off or stretched; and the UI screen (UiScreen) is the whole window at that scale,
// 1280x720 grown along the window's long side, so anchored widgets reach the window's edges.
struct UiViewport {
    float scale = 1.f;           // window pixels per reference pixel
    glm::vec2 screen{kReferenceSize};  // the window in reference pixels; (0, 0) is its corner

    static UiViewport fit(glm::vec2 windowPixels);
    glm::vec2 toWindow(glm::vec2 ref) const { return ref * scale; }
    glm::vec2 toReference(glm::vec2 window) const { return window / scale; }
    UiRect toWindow(const UiRect& r) const { return {toWindow(r.min), r.size * scale}; }
};

// Touch targets are never smaller than 48 density-independent pixels (1 dp = 1/160 inch) in
// either direction: a smaller control answers to touches in a slop around it.
inline constexpr float kMinTouchDp = 48.f;
// The smallest touch target in reference pixels for a screen of `dpi` shown at `scale`.
float minTouchReference(float dpi, float scale);
// The rectangle a control answers to: grown about its centre to at least `minSize` each way.
UiRect hitRect(const UiRect& visual, float minSize);

// The pointer position a touch at `p` counts as, given the visual rectangles of the controls
// that take touches (topmost first). A touch on a control is left alone; a touch in the slop of
// one or more small controls is moved to the nearest point just inside the nearest of them
// (the topmost on a tie), so the widgets' own hit test sees it on that control. Anything else is
// left alone.
glm::vec2 applyHitSlop(glm::vec2 p, const std::vector<UiRect>& targets, float minSize);

} // namespace cl

namespace cl {
// Where a pointer that pressed a control through its slop counts as while it moves: kept on
// that control as long as it stays inside the control's slop, left alone once it leaves.
glm::vec2 followHitSlop(glm::vec2 p, const UiRect& pressed, float minSize);
} // namespace cl

namespace cl {

class Engine;

// The window's pointers into the game's UI: window points to reference pixels (UiViewport::fit)
// and the hit slop of small controls (applyHitSlop, followHitSlop), then UiInput. Mouse is
// pointer 0, each finger its own id from 1. Window-free, so tests drive it on real scenes.
class TouchRouter {
public:
    explicit TouchRouter(Engine& e) : engine_(e) {}

    // `window` in points, `pixelScale` drawable pixels per point, `dpi` the screen's (0 if
    // unknown), for the 48 dp touch-target rule; `safeInsets` (left, top, right, bottom, in
    // points) what notches and system bars take from the edges. Sets the game's UiScreen.
    void setScreen(glm::vec2 window, float pixelScale, float dpi, glm::vec4 safeInsets = glm::vec4(0.f));
    const UiViewport& viewport() const { return viewport_; }
    float minTouch() const { return minTouch_; }

    // Positions in window points; each returns whether the UI took the pointer.
    bool pointerDown(int id, glm::vec2 point);
    bool pointerMove(int id, glm::vec2 point);
    bool pointerUp(int id, glm::vec2 point);
    void cancelAll();

    // Visual rectangles (reference pixels) of the drawn objects that take touches, topmost first.
    std::vector<UiRect> touchTargets() const;

private:
    Engine& engine_;
    UiViewport viewport_;
    float minTouch_ = kMinTouchDp;
    std::map<int, UiRect> slopTargets_;  // pointers that pressed a control through its slop
};

} // namespace cl
