#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Collider;
class GameControllerScript;

// Deep water: the player's vehicle entering it loses the level, whatever the level's state.
class waterCollision : public Component {
public:
    Ref<GameControllerScript> gameManagerScript;

    static void bind(Binder<waterCollision>& b);
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

} // namespace cl
