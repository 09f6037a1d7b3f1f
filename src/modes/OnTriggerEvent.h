#pragma once
#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

class Collider;
struct Collision;

// Raises authored events when the player's vehicle or a traffic car enters or leaves its volume,
// or starts or stops touching its object.
class OnTriggerEvent : public Component {
public:
    Event _OnTriggerEnter, _OnTriggerExit, _OnCollisionEnter, _OnCollisionExit;

    static void bind(Binder<OnTriggerEvent>& b);
    bool isPlayer(const Collider& other) const;  // tag "Player" or "Vehicle"
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;
};

} // namespace cl
