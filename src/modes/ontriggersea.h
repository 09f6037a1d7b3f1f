#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Collider;
class GameControllerScript;

// The sea at a quay: the player's vehicle entering it offers a rewind (the game freezes while the
// level is in play).
class ontriggersea : public Component {
public:
    Ref<cl::GameControllerScript> GameControllerScript;

    static void bind(Binder<ontriggersea>& b);
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

} // namespace cl
