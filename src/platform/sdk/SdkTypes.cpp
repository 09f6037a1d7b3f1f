#include "platform/sdk/SdkTypes.h"

#include "platform/core/TypeRegistry.h"

namespace cl {

void registerSdkTypes(TypeRegistry& /*types*/) {}

} // namespace cl
