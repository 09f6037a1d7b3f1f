#pragma once
#include <glm/glm.hpp>
#include "platform/core/TypeRegistry.h"

namespace cl {

class MeshRenderer;

// A glowing marker whose texture drifts diagonally at a tenth of its width a second.
class RotateGlow : public Component {
public:
    Ref<MeshRenderer> mat;  // the object's own renderer and its material
    glm::vec2 rate{1.f};
    glm::vec2 val{0.f};

    static void bind(Binder<RotateGlow>& b);
    void Start() override;
    void Update() override;
};

} // namespace cl
