#pragma once
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace cl {

// A group of scenery lamps flashing together: authored look for 2 s, then 0.8 s on, 0.8 s off.
class blinkidicator : public Component {
public:
    std::vector<Ref<GameObject>> lights;
    bool indi = false;

    static void bind(Binder<blinkidicator>& b);
    void Start() override;
    void blink();
};

} // namespace cl
