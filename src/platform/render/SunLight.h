#pragma once
#include <glm/glm.hpp>

#include "platform/core/TypeRegistry.h"
#include "platform/core/Component.h"

namespace cl {

// The scene's directional light. Its light travels along its object's forward (rotate the object
// to aim it: [50, -30, 0] is a mid-morning sun). The first enabled one on an active object lights
// the scene; with none the renderer uses a soft default.
class SunLight : public Component {
public:
    glm::vec4 color{1.f, 0.96f, 0.88f, 1.f};    // colour of direct sunlight (alpha unused)
    float intensity = 1.f;                      // multiplies color
    glm::vec4 ambient{0.36f, 0.40f, 0.48f, 1.f};  // light reaching every surface (alpha unused)
    bool shadows = true;

    void OnEnable() override;
    void OnDisable() override;

    static void bind(Binder<SunLight>& b);
};

} // namespace cl
