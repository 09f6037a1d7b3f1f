#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

struct Collision;

// A barrel that explodes when the player's vehicle hits it: the effect shows, the barrel goes.
class explosionactive : public Component {
public:
    Ref<GameObject> barrel;
    Ref<GameObject> particle;

    static void bind(Binder<explosionactive>& b);
    void Start() override;
    void OnCollisionEnter(const Collision& c) override;
};

} // namespace cl
