#include "platform/render/Camera.h"

#include "platform/core/Engine.h"

namespace cl {

void Camera::bind(Binder<Camera>& b) {
    b.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("clearColor", &Camera::clearColor);
}

Camera* activeCamera(const Engine& e) {
    Camera* best = nullptr;
    // FindObjectsOfType walks scenes and objects in creation order: ties go to the first.
    for (Camera* c : e.FindObjectsOfType<Camera>())
        if (c->enabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

} // namespace cl
