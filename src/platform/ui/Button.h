#pragma once
#include <glm/glm.hpp>

#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Clickable.h"

namespace cl {

// A push button. It clicks when a pointer that pressed it is released over it (not on the
// press, not when released elsewhere); a non-interactable button still takes touches, so it
// blocks what lies under it, but never clicks and draws in disabledColor. onClick is raised at
// the moment of the release, before UiInput returns.
class Button : public Clickable {
public:
    Event onClick;
    glm::vec4 normalColor{1.f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void bind(Binder<Button>& b);

    // The tint the front end multiplies the button's image by.
    glm::vec4 currentColor() const;

protected:
    void OnClicked() override { onClick.Invoke(); }
};

} // namespace cl
