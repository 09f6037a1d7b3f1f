#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// A scenery lamp flashing on and off every half second.
class lightChange : public Component {
public:
    Ref<GameObject> light1;
    bool light = false;

    static void bind(Binder<lightChange>& b);
    void Start() override;
    void ChangingLights();
};

} // namespace cl
