#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PointerHandler.h"

namespace cl {

// A push button. It clicks when a pointer that pressed it is released over it (not on the
// press, not when released elsewhere); a non-interactable button still takes touches, so it
// blocks what lies under it, but never clicks and draws in disabledColor. onClick is raised at
// the moment of the release, before UiInput returns.
class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    Event onClick;
    glm::vec4 normalColor{1.f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void bind(Binder<Button>& b);

    void SetInteractable(bool on) { interactable = on; }
    // Held down by a pointer that is over it, and interactable: the pressed look.
    bool pressed() const { return interactable && presses_.anyOver(); }
    // The tint the front end multiplies the button's image by.
    glm::vec4 currentColor() const;

    bool acceptsPointer() const override { return interactable; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override { presses_.move(e.pointerId, e.over); }
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerCancel(int id) override { presses_.up(id); }
    // Going inactive forgets every press: coming back does not let an old press click.
    void OnDisable() override { presses_.clear(); }

private:
    PressTracker presses_;
};

} // namespace cl
