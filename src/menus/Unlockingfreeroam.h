#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace cl {

// Sets a flag whose key the scene names, for a control or an animation event to call.
class Unlockingfreeroam : public Component {
public:
    std::string unlock;  // the store key UnLocking sets to 1

    static void bind(Binder<Unlockingfreeroam>& b);

    void UnLocking();
};

} // namespace cl
