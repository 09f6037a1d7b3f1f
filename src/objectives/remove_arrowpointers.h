#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class subObjective;

// Guide arrows to an intermediate stop, put away once the stop is done.
class remove_arrowpointers : public Component {
public:
    Ref<GameObject> arrows;
    Ref<subObjective> aro;

    static void bind(Binder<remove_arrowpointers>& b);
    void Update() override;
};

} // namespace cl
