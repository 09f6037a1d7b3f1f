#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Cutscene.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

void registerAnimTypes(TypeRegistry& types) {
    types.add<Animator>("Animator");
    types.add<Cutscene>("Cutscene");
}

} // namespace cl
