#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Collider;
class Rigidbody;

// A loose piece of luggage. It never touches the collider it came with (by default the coach's
// main body, the root of its hierarchy at start) but rides on the coach's other colliders, so
// braking, turns and bumps can throw it off. When a rewind stops it restarts without linear
// velocity where the rewind left it.
class LuggageBody : public Component {
public:
    Ref<Rigidbody> rbody;
    Ref<Collider> _parentCol;

    static void bind(Binder<LuggageBody>& b);
    void Awake() override;
    void Start() override;
    void KinematicIT();
};

} // namespace cl
