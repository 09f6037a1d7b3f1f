#pragma once
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace cl {

class Collider;

// A rock slide: the player's vehicle entering the volume releases the first three rocks, which
// hang still (kinematic) until then and fall by physics after.
class triggerStone : public Component {
public:
    std::vector<Ref<GameObject>> SnowStone;

    static void bind(Binder<triggerStone>& b);
    void OnTriggerEnter(Collider& other) override;
};

} // namespace cl
