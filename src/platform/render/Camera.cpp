#include "platform/render/Camera.h"

#include "platform/render/RenderRegistry.h"

#include "platform/core/Engine.h"

namespace cl {

void Camera::OnEnable() { RenderRegistry::of(engine()).cameras.add(this); }
void Camera::OnDisable() { RenderRegistry::of(engine()).cameras.remove(this); }

void Camera::bind(Binder<Camera>& b) {
    b.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("clearColor", &Camera::clearColor);
}

Camera* activeCamera(const Engine& e) {
    auto* registry = e.service<RenderRegistry>();
    if (!registry) return nullptr;
    Camera* best = nullptr;
    // Ties go to the one enabled first.
    for (const Ref<Camera>& c : registry->cameras.live())
        if (!best || c->depth > best->depth) best = c.get();
    return best;
}

} // namespace cl
