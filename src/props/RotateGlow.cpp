/*
 * Drifts the texture of the object's own renderer by frame time, so the speed does not depend on
 * the frame rate.
 */
#include "props/RotateGlow.h"

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"

namespace cl {

void RotateGlow::bind(Binder<RotateGlow>& b) {
    b.field("mat", &RotateGlow::mat).field("rate", &RotateGlow::rate).field("val", &RotateGlow::val);
}

void RotateGlow::Start() {
    mat = gameObject().GetComponent<MeshRenderer>();
    // These replace the bound values of `rate` and `val` at start.
    rate = glm::vec2(1.f);
    val = glm::vec2(0.f);
}

void RotateGlow::Update() {
    val += rate * engine().time().deltaTime * 0.1f;
    if (MeshRenderer* r = mat.get()) r->textureOffset = val;
}

} // namespace cl
