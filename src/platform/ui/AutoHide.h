#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

// A message that hides itself: `seconds` of game time after its object was last shown or the
// Text on its object last changed (text or colour), the object is deactivated. Game time, so a
// message stays up while the game is paused. The same text in the same colour set again while it
// shows is not a change and does not restart the wait.
class AutoHide : public Component {
public:
    float seconds = 3.f;

    static void bind(Binder<AutoHide>& b);

    void OnEnable() override;
    void Update() override;

private:
    void remember();

    float left_ = 0.f;
    std::string text_;
    glm::vec4 color_{0.f};
};

} // namespace cl
