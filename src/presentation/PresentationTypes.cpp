#include "presentation/PresentationTypes.h"

#include "platform/core/TypeRegistry.h"
#include "presentation/VoiceLine.h"

namespace cl {

void registerPresentationTypes(TypeRegistry& types) { types.add<VoiceLine>("VoiceLine"); }

} // namespace cl
