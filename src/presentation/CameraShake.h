#pragma once
#include <cstdint>
#include <random>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/TypeRegistry.h"

namespace cl {

// Shakes its object (a camera) for 25 frames from where it was, and charges 100 points from
// "Score" for every shake while the score is at least 100. The jitter comes from a generator
// seeded by `seed`, so a run repeats exactly.
class CameraShake : public Component {
public:
    bool Shaking = false;
    float ShakeDecay = 0.f;
    float ShakeIntensity = 0.f;
    glm::vec3 OriginalPos{0.f};
    glm::quat OriginalRot{1.f, 0.f, 0.f, 0.f};
    int seed = 1;

    static void bind(Binder<CameraShake>& b);

    void DoShake();

    void Awake() override;
    void Update() override;

private:
    float uniform(float lo, float hi);
    std::mt19937 rng_;
};

} // namespace cl
