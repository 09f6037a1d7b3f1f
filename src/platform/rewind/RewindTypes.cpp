/*
 * Registers the rewind component with the given type registry under its name.
 */
#include "platform/rewind/RewindTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/rewind/Rewindable.h"

namespace cl {

void registerRewindTypes(TypeRegistry& t) { t.add<Rewindable>("Rewindable"); }

} // namespace cl
