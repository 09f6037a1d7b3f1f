#pragma once

namespace cl {

class TypeRegistry;

// Animator.
void registerAnimTypes(TypeRegistry& types);

} // namespace cl
