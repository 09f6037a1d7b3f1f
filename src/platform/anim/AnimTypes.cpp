#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

void registerAnimTypes(TypeRegistry& types) { types.add<Animator>("Animator"); }

} // namespace cl
