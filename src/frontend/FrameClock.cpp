/*
 * Turns clock readings into frame steps; a reading earlier than the one before it steps 0.
 */
#include "frontend/FrameClock.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace cl {

std::int64_t FrameClock::tick(std::int64_t nowUs) {
    const std::int64_t dt = started_ ? nowUs - lastUs_ : firstUs_;
    started_ = true;
    lastUs_ = nowUs;
    return std::clamp<std::int64_t>(dt, 0, Time::kMaxFrameUs);
}

} // namespace cl
