#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/TypeRegistry.h"
#include "platform/core/Component.h"

namespace cl {

// A view into the scene from its object: looking along the object's forward, up along its up.
// Of the enabled cameras on active objects that draw to the screen, the one with the highest
// depth is shown (on a tie the one enabled first: the first in scene order among a scene's own);
// with none, the renderer uses a default view. A camera with a `targetTexture` draws into that
// named picture instead (a minimap, a reverse camera); headless, only its pose and state exist.
class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f;     // metres
    float farClip = 1000.f;    // metres
    float depth = 0.f;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.f};  // behind the sky, seen only without one
    std::string targetTexture;  // empty: the screen; else a name N: images whose picture is "rt:N" show it
    bool orthographic = false;  // a flat top-down projection (the minimap), `orthographicSize` metres half-height
    float orthographicSize = 40.f;

    void OnEnable() override;
    void OnDisable() override;

    static void bind(Binder<Camera>& b);
};

class Engine;
// The camera the window shows, by the rule above; null when there is none.
Camera* activeCamera(const Engine& e);
// The enabled cameras on active objects that draw into pictures, in the order they were enabled.
std::vector<Camera*> textureCameras(const Engine& e);

} // namespace cl
