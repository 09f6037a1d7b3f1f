/*
 * Moves the listed objects to the top of the hierarchy, one second after Start.
 */
#include "modes/LuggageDeParenter.h"

namespace cl {

void LuggageDeParenter::bind(Binder<LuggageDeParenter>& b) {
    b.field("ObjectsToOrphan", &LuggageDeParenter::ObjectsToOrphan);
    b.op("DeParent", &LuggageDeParenter::DeParent);
}

// The call goes by name, so this string must match the op bound above.
void LuggageDeParenter::Start() { Invoke("DeParent", 1.f); }

void LuggageDeParenter::DeParent() {
    for (const auto& o : ObjectsToOrphan)
        if (o) o->transform().setParent(nullptr, true);
}

} // namespace cl
