#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace cl {

// Raises authored events when something hits its object's colliders: onHit on the first contact
// of a pair, for bodies whose hit collider carries `tag` (any body when empty) and hits at
// `minSpeed` metres a second or more.
class CollisionEvents : public Component {
public:
    std::string tag;
    float minSpeed = 0.f;
    Event onHit;

    static void bind(Binder<CollisionEvents>& b);

    void OnCollisionEnter(const Collision& c) override;
};

} // namespace cl
