#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace cl {

// A widget that acts on a click: the release, over it, of a pointer that pressed it (not the
// press, not a release elsewhere). A non-interactable one still takes touches, so it blocks what
// lies under it, but never clicks. Going inactive forgets every press, so coming back does not
// let an old press click.
class Clickable : public Component, public PointerHandler {
public:
    bool interactable = true;

    void SetInteractable(bool on) { interactable = on; }
    // Held down by a pointer that is over it, and interactable: the pressed look.
    bool pressed() const { return interactable && presses_.anyOver(); }

    bool acceptsPointer() const override { return interactable; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override { presses_.move(e.pointerId, e.over); }
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerCancel(int id) override { presses_.up(id); }
    void OnDisable() override { presses_.clear(); }

protected:
    virtual void OnClicked() = 0;

private:
    PressTracker presses_;
};

} // namespace cl
