#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// The characters shown for a little over 7 s after an intermediate stop is done; authored
// disabled and enabled by the stop.
class subObjectiveAnimationActivate : public Component {
public:
    Ref<GameObject> animationCharacters;
    float count = 0.f;

    static void bind(Binder<subObjectiveAnimationActivate>& b);
    void Start() override;
    void Update() override;
};

} // namespace cl
