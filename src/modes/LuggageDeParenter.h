#pragma once
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace cl {

// Cuts the luggage loose from the coach one second into the level: from then on the pieces
// keep their place in the world and move only by physics.
class LuggageDeParenter : public Component {
public:
    std::vector<Ref<GameObject>> ObjectsToOrphan;

    static void bind(Binder<LuggageDeParenter>& b);
    void Start() override;
    void DeParent();
};

} // namespace cl
