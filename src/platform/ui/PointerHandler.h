#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace cl {

// One pointer (a finger, the mouse, a runner click) as UiInput hands it to a widget.
struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.f};  // reference-canvas pixels
    // The pointer is over the object it pressed: the topmost hit there still leads to it.
    bool over = false;
};

// What a component implements to take touches. UiInput finds the topmost hit object, walks up
// to the nearest object with an enabled handler, and gives that object's handlers the pointer's
// down, its moves and its up (or a cancel) until it is released.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Whether a press would do anything now (interactable, enabled); used to explain a failed
    // scripted click. A handler that refuses still takes the touch, so it blocks what lies under.
    virtual bool acceptsPointer() const { return true; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerMove(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerCancel(int /*pointerId*/) {}
};

// The pointers currently pressing one widget, each with whether it is over the widget and a
// small per-press note (the option row a drop-down press began on).
class PressTracker {
public:
    struct Press {
        int pointerId = 0;
        bool over = true;
        int note = -1;
    };

    void down(int id, int note = -1) {
        up(id);
        presses_.push_back({id, true, note});
    }
    void move(int id, bool over) {
        for (auto& p : presses_)
            if (p.pointerId == id) p.over = over;
    }
    // Ends a press; returns it, or nothing if that pointer was not pressing.
    bool up(int id, Press* ended = nullptr) {
        for (size_t i = 0; i < presses_.size(); ++i)
            if (presses_[i].pointerId == id) {
                if (ended) *ended = presses_[i];
                presses_.erase(presses_.begin() + std::ptrdiff_t(i));
                return true;
            }
        return false;
    }
    bool holds(int id) const {
        for (const auto& p : presses_)
            if (p.pointerId == id) return true;
        return false;
    }
    void clear() { presses_.clear(); }
    bool any() const { return !presses_.empty(); }
    bool anyOver() const {
        for (const auto& p : presses_)
            if (p.over) return true;
        return false;
    }

private:
    std::vector<Press> presses_;
};

} // namespace cl
