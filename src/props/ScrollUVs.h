#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class MeshRenderer;

// A texture that scrolls by (`ScrX`, `ScrY`) texture widths every frame: road arrows, water.
class ScrollUVs : public Component {
public:
    Ref<MeshRenderer> toScroll;
    float ScrX = 0.f;
    float ScrY = 0.f;

    static void bind(Binder<ScrollUVs>& b);
    void Start() override;
    void Update() override;
};

} // namespace cl
