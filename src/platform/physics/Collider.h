#pragma once
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"

class btCollisionShape;

namespace cl {

class Rigidbody;
struct PhysicsBody;

// Identifies a component across runs: its object's creation id and its index on the object.
// Everything the physics world orders (insertion, events) is ordered by these keys.
struct StableKey {
    std::uint64_t object = 0;
    std::uint32_t component = 0;
    auto operator<=>(const StableKey&) const = default;
};
StableKey stableKeyOf(const Component& c);

// A collision shape. Colliders on a Rigidbody's object, or on its children (not below another
// Rigidbody), make up that body; any other collider is static geometry. A trigger collider
// reports overlaps with bodies and does not push. Field changes on a live collider take effect
// after refresh() (or a disable and enable).
class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.f};

    // The Rigidbody whose body carries this collider; null for static geometry.
    Rigidbody* attachedRigidbody() const;
    void refresh();

    // The shape at the given world scale, centred on the origin (the world adds `center`).
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    template <class T>
    static void bindCollider(Binder<T>& b) {
        b.field("isTrigger", &T::isTrigger).field("center", &T::center);
    }

private:
    friend class PhysicsWorld;
    StableKey key_;
    bool inWorld_ = false;
    PhysicsBody* host_ = nullptr;  // the Bullet object carrying this shape, once built
};

} // namespace cl
