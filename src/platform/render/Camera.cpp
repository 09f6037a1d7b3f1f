/*
 * Keeps cameras listed in the engine's RenderRegistry while they are enabled, and answers from
 * that list which one is the view and which draw into pictures. An empty targetTexture decides
 * between the two, so a camera is never in both answers.
 */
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
        .field("clearColor", &Camera::clearColor)
        .field("targetTexture", &Camera::targetTexture)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize);
}

Camera* activeCamera(const Engine& e) {
    // Asks for the service directly rather than through RenderRegistry::of, which needs a
    // non-const engine: a query installs nothing, and no registry means no camera.
    auto* registry = e.service<RenderRegistry>();
    if (!registry) return nullptr;
    Camera* best = nullptr;
    // Ties go to the one enabled first; cameras that draw into pictures are never the view.
    for (const Ref<Camera>& c : registry->cameras.live())
        if (c->targetTexture.empty() && (!best || c->depth > best->depth)) best = c.get();
    return best;
}

std::vector<Camera*> textureCameras(const Engine& e) {
    std::vector<Camera*> out;
    if (auto* registry = e.service<RenderRegistry>())
        for (const Ref<Camera>& c : registry->cameras.live())
            if (!c->targetTexture.empty()) out.push_back(c.get());
    return out;
}

} // namespace cl
