#include "frontend/ResolutionScale.h"

#include <algorithm>
#include <cmath>

namespace cl {

float ResolutionScale::update(float frameMs) {
    if (!(frameMs > 0.f) || frameMs > 1000.f) return scale();  // a stall (loading, a dragged window) says nothing
    smoothMs_ = smoothMs_ > 0.f ? smoothMs_ + (frameMs - smoothMs_) * 0.2f : frameMs;
    if (settle_ > 0) {
        --settle_;
        return scale();
    }
    if (smoothMs_ > aimMs_ * 1.03f && step_ > kMinStep) {
        // Down as far as the pixels say at once, so a slow machine does not crawl through every step.
        const float fit = float(step_) * std::sqrt(aimMs_ / smoothMs_);
        const int to = std::clamp(int(fit), kMinStep, step_ - 1);
        // Expect the frame to shrink with the pixels; what does not shrink shows as it settles.
        smoothMs_ *= float(to * to) / float(step_ * step_);
        step_ = to;
        settle_ = 20;
    } else if (step_ < kSteps) {
        // Up one step when all of the frame growing with the pixels would still fit.
        const float grow = float(step_ + 1) / float(step_);
        if (smoothMs_ * grow * grow < aimMs_ * 0.92f) {
            smoothMs_ *= grow * grow;
            ++step_;
            settle_ = 30;
        }
    }
    return scale();
}

} // namespace cl
