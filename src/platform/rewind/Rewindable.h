#pragma once
#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

// Puts its object's rigid body on the time-rewind recorder: the pose and the linear and angular
// velocity are recorded every fixed step, and a rewind plays them back (RewindRecorder).
class Rewindable : public Component {
public:
    // Raised when a rewind stops, after the body got its recorded pose and velocities back.
    Event onRewindStopped;

    static void bind(Binder<Rewindable>& b);
    void OnEnable() override;
};

} // namespace cl
