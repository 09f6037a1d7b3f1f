#pragma once

namespace cl {

class TypeRegistry;

// Rigidbody, BoxCollider, SphereCollider, CapsuleCollider.
void registerPhysicsTypes(TypeRegistry& types);

} // namespace cl
