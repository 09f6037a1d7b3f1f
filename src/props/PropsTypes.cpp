#include "props/PropsTypes.h"

#include "platform/core/TypeRegistry.h"
#include "props/WheelRotation.h"

namespace cl {

void registerPropsTypes(TypeRegistry& types) { types.add<WheelRotation>("WheelRotation"); }

} // namespace cl
