#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// A bobbing bay or arrow marker: plays its own animation's clip "UpDownAnim" at a quarter speed.
class PlayParkAnimation : public Component {
public:
    static void bind(Binder<PlayParkAnimation>&) {}
    void Start() override;
};

// The arrow markers' name for the same behaviour.
class PlayArrowAnimation : public PlayParkAnimation {
public:
    static void bind(Binder<PlayArrowAnimation>&) {}
};

} // namespace cl
