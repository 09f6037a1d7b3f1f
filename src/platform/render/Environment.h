#pragma once
#include <glm/glm.hpp>

#include "platform/core/TypeRegistry.h"
#include "platform/core/Component.h"

namespace cl {

// Sky and fog of the scene. The sky fades from skyBottom at the horizon to skyTop overhead;
// surfaces fade linearly into fogColor between fogStart and fogEnd metres from the camera
// (fogEnd <= fogStart turns fog off). The first enabled one on an active object applies.
class Environment : public Component {
public:
    glm::vec4 skyTop{0.24f, 0.46f, 0.80f, 1.f};
    glm::vec4 skyBottom{0.72f, 0.82f, 0.92f, 1.f};
    glm::vec4 fogColor{0.72f, 0.82f, 0.92f, 1.f};
    float fogStart = 60.f;
    float fogEnd = 400.f;

    void OnEnable() override;
    void OnDisable() override;

    static void bind(Binder<Environment>& b);
};

} // namespace cl
