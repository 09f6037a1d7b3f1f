#pragma once
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/TypeRegistry.h"

namespace cl {

class GameControllerScript;

// Puts the player's vehicle back on the road when it falls below the world: each physics step
// it remembers where the vehicle last stood upright on all four wheels, and once the vehicle
// drops below `fallHeight` it is set down there again at rest, facing the way it faced, with a
// short message on the feedback line. Nothing else changes: the clock runs on, the state stays.
// A vehicle that never stood is set down at the level's spawn point.
class FallRecovery : public Component {
public:
    Ref<GameControllerScript> _gameController;  // found by type at start when not authored
    float fallHeight = -10.f;                   // world height, metres
    std::string message = "Back on the road";

    static void bind(Binder<FallRecovery>& b);

    void Start() override;
    void FixedUpdate() override;

private:
    bool stood_ = false;
    glm::vec3 standPosition_{0.f};
    glm::quat standRotation_{1.f, 0.f, 0.f, 0.f};
};

} // namespace cl
