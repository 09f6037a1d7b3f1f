/*
 * Adds a set step to the own renderer's texture offset every frame; frame time plays no part, so a
 * higher frame rate scrolls faster.
 */
#include "props/ScrollUVs.h"

#include "platform/render/MeshRenderer.h"

namespace cl {

void ScrollUVs::bind(Binder<ScrollUVs>& b) {
    b.field("toScroll", &ScrollUVs::toScroll).field("ScrX", &ScrollUVs::ScrX).field("ScrY", &ScrollUVs::ScrY);
}

void ScrollUVs::Start() { toScroll = gameObject().GetComponent<MeshRenderer>(); }

void ScrollUVs::Update() {
    if (MeshRenderer* r = toScroll.get()) r->textureOffset += glm::vec2(ScrX, ScrY);
}

} // namespace cl
