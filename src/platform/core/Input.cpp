/*
 * Collects key events between frames and turns them into per-frame state when beginFrame runs.
 */
#include "platform/core/Input.h"

#include <algorithm>

namespace cl {

void Input::pressKey(std::string name) {
    // A key that is already held is not queued again, so repeated presses without a release give a
    // single "down".
    if (!held_.count(name)) queued_.insert(name);
    held_.insert(std::move(name));
}

void Input::releaseKey(const std::string& name) { held_.erase(name); }

void Input::tapKey(std::string name) {
    queued_.insert(name);
    held_.insert(name);
    tapped_.insert(std::move(name));
}

void Input::setTilt(float t) { tilt_ = std::clamp(t, -1.f, 1.f); }
void Input::setSteer(float s) { steer_ = std::clamp(s, -1.f, 1.f); }

void Input::beginFrame() {
    // Taps delivered last frame end now.
    for (const auto& k : down_)
        if (tapped_.erase(k)) held_.erase(k);
    down_ = std::move(queued_);
    queued_.clear();
}

} // namespace cl
