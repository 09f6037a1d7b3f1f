#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

class Timeline;

// Raises onEndEvent once, the timeline's length after the first frame `director` is seen
// playing (counted from then, not from the timeline's own clock).
class TimelineEndEvent : public Component {
public:
    Ref<Timeline> director;
    Event onEndEvent;
    float durationOfAnim = 0.f;
    bool callOnce = false;

    static void bind(Binder<TimelineEndEvent>& b);

    void DelayedEventCall();

    void Start() override;
    void Update() override;
};

} // namespace cl
