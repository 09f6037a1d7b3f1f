#pragma once

namespace cl {

// The share of the window's pixels the 3D view is drawn at, each way, chosen from the frame
// times so the window holds its frame rate: a machine that draws slower than the budget gets a
// smaller 3D picture (scaled up to the window; the HUD stays sharp), and the scale comes back as
// soon as there is room. Steps of 1/20 between kMin and 1; a step is taken only once the frame
// time has settled after the last one, and up only when the larger picture is expected to fit.
// Window-free: fed the frame times, it says the scale.
//
// Paced by the display, a frame that fits waits for the next refresh and takes the whole budget:
// that is no reason to shrink. Unpaced, frame times wander from one frame to the next, and the
// scale aims `headroom` below the budget so the frame rate holds through them.
class ResolutionScale {
public:
    static constexpr int kSteps = 20;  // scale = step / kSteps
    static constexpr int kMinStep = 12;
    static constexpr float kMin = float(kMinStep) / float(kSteps);

    static constexpr float kUnpacedHeadroom = 0.1f;

    explicit ResolutionScale(float budgetMs = 1000.f / 60.f, float headroom = 0.f) : aimMs_(budgetMs * (1.f - headroom)) {}

    // After each drawn frame, how long it took; returns the scale for the next frame.
    float update(float frameMs);
    float scale() const { return float(step_) / float(kSteps); }

private:
    float aimMs_;  // the frame time aimed at
    int step_ = kSteps;
    float smoothMs_ = 0.f;
    int settle_ = 0;  // frames to wait before the next step
};

} // namespace cl
