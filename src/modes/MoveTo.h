#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// Snaps its object onto another one, which it then follows (bound to authored events).
class MoveTo : public Component {
public:
    static void bind(Binder<MoveTo>& b);
    void ParentTo(GameObject* _parent);
};

} // namespace cl
