#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// The photo key: C takes a picture of the screen at four times its size into the player's
// pictures folder (headless, the request is logged and skipped).
class screns : public Component {
public:
    static void bind(Binder<screns>&) {}
    void Update() override;
};

} // namespace cl
