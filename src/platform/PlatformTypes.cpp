#include "platform/PlatformTypes.h"

#include "platform/core/TypeRegistry.h"

namespace cl {

void registerPlatformTypes(TypeRegistry& /*types*/) {}

} // namespace cl
