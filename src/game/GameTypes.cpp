#include "game/GameTypes.h"

#include "platform/core/TypeRegistry.h"

namespace cl {

void registerGameTypes(TypeRegistry& /*types*/) {}

} // namespace cl
