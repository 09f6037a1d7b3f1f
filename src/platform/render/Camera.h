#pragma once
#include <glm/glm.hpp>

#include "platform/core/TypeRegistry.h"
#include "platform/core/Component.h"

namespace cl {

// A view into the scene from its object: looking along the object's forward, up along its up.
// Of the enabled cameras on active objects, the one with the highest depth is shown (on a tie
// the one enabled first: the first in scene order among a scene's own); with none, the renderer uses a default view.
class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f;     // metres
    float farClip = 1000.f;    // metres
    float depth = 0.f;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.f};  // behind the sky, seen only without one

    void OnEnable() override;
    void OnDisable() override;

    static void bind(Binder<Camera>& b);
};

class Engine;
// The camera the window shows, by the rule above; null when there is none.
Camera* activeCamera(const Engine& e);

} // namespace cl
