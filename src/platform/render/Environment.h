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

    // The fade as a view that sees no farther than `farClip` metres draws it: a near far plane
    // pulls the fog in with it, so what it cuts off has faded out first and no hard edge shows.
    // Off (end <= start) stays off.
    struct Fog {
        float start = 0.f, end = 0.f;
    };
    Fog fogWithin(float farClip) const;

    void OnEnable() override;
    void OnDisable() override;

    static void bind(Binder<Environment>& b);
};

} // namespace cl
