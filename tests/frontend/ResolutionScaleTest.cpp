#include <gtest/gtest.h>

#include <functional>

#include "frontend/ResolutionScale.h"

namespace cl {
namespace {

// A machine whose frame is a fixed part plus a part that grows with the 3D picture's pixels.
struct Machine {
    float fixedMs, pixelMs;  // the pixel part at full scale
    float frame(float scale) const { return fixedMs + pixelMs * scale * scale; }
};

// Runs `frames` frames; returns how often the scale changed in the last `tail` of them.
int run(ResolutionScale& rs, const Machine& m, int frames, int tail = 0) {
    int changes = 0;
    for (int i = 0; i < frames; ++i) {
        const float before = rs.scale();
        rs.update(m.frame(before));
        if (i >= frames - tail && rs.scale() != before) ++changes;
    }
    return changes;
}

TEST(ResolutionScale, AFastMachineKeepsTheWholePicture) {
    ResolutionScale rs;
    EXPECT_EQ(run(rs, {3.f, 9.f}, 600, 600), 0);
    EXPECT_EQ(rs.scale(), 1.f);
    // A frame right at the budget (vsync) is no reason to shrink.
    ResolutionScale atBudget;
    for (int i = 0; i < 600; ++i) atBudget.update(1000.f / 60.f);
    EXPECT_EQ(atBudget.scale(), 1.f);
}

TEST(ResolutionScale, ASlowMachineSettlesOnTheLargestScaleThatHoldsTheBudget) {
    const float budget = 1000.f / 60.f;
    struct Case {
        Machine m;
        float expected;
    };
    const Case cases[] = {
        {{4.f, 26.f}, 0.70f},   // 30 ms at full scale
        {{2.f, 18.f}, 0.90f},   // 20 ms
        {{6.f, 60.f}, 0.60f},   // hopeless: the floor, and no further
    };
    for (const Case& c : cases) {
        ResolutionScale rs(budget);
        const int late = run(rs, c.m, 900, 600);
        EXPECT_FLOAT_EQ(rs.scale(), c.expected) << c.m.fixedMs << "+" << c.m.pixelMs;
        EXPECT_EQ(late, 0) << "it settles and stays";
        if (c.expected > ResolutionScale::kMin) {
            EXPECT_LE(c.m.frame(rs.scale()), budget * 1.03f);
        }
    }
}

TEST(ResolutionScale, UnpacedItSettlesWithHeadroomBelowTheBudget) {
    const float budget = 1000.f / 60.f;
    ResolutionScale paced(budget), unpaced(budget, ResolutionScale::kUnpacedHeadroom);
    const Machine m{4.f, 26.f};
    run(paced, m, 900);
    run(unpaced, m, 900);
    EXPECT_LT(unpaced.scale(), paced.scale());
    EXPECT_LE(m.frame(unpaced.scale()), budget * (1.f - ResolutionScale::kUnpacedHeadroom) * 1.03f);
    // A frame that only just holds the budget leaves no room for the next one's jitter.
    ResolutionScale atBudget(budget, ResolutionScale::kUnpacedHeadroom);
    for (int i = 0; i < 600; ++i) atBudget.update(budget);
    EXPECT_LT(atBudget.scale(), 1.f);
}

TEST(ResolutionScale, TheScaleComesBackWhenTheLoadGoesAndStallsAreIgnored) {
    ResolutionScale rs;
    run(rs, {4.f, 26.f}, 300);
    ASSERT_LT(rs.scale(), 1.f);
    const float low = rs.scale();
    for (float stall : {0.f, -5.f, 2500.f}) rs.update(stall);
    EXPECT_EQ(rs.scale(), low);
    run(rs, {2.f, 8.f}, 900);
    EXPECT_EQ(rs.scale(), 1.f);
}

} // namespace
} // namespace cl
