#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// The start scene's step (scene 0), on every launch and every way back from a level: on to the
// driving lesson the very first time, to the main menu ever after. It also keeps the display
// awake, records a low-memory device and reports the scene to analytics.
class StartingScene : public Component {
public:
    static constexpr int kMenuScene = 1;
    static constexpr int kFirstRunScene = 43;
    static constexpr int kLowEndMemoryMB = 1048;

    static void bind(Binder<StartingScene>& b);

    void Start() override;
};

} // namespace cl
