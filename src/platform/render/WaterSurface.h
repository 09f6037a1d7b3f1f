#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

// A sheet of water the window's renderer draws with a moving surface: a flat rectangle of
// `size` metres (its x and z) through its object's origin, waving by up to waveHeight metres in
// waves of waveLength metres that travel at waveSpeed metres per second. Pure looks: the water
// volumes that judge the vehicle are trigger colliders beside it.
class WaterSurface : public Component {
public:
    glm::vec3 size{20.f, 0.f, 20.f};  // x and z; y is ignored
    glm::vec4 deepColor{0.04f, 0.22f, 0.38f, 0.9f};
    glm::vec4 shallowColor{0.18f, 0.55f, 0.62f, 0.75f};
    float waveHeight = 0.12f;
    float waveLength = 6.f;
    float waveSpeed = 1.2f;

    static void bind(Binder<WaterSurface>& b);
};

} // namespace cl
