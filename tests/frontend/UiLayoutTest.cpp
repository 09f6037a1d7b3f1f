#include <gtest/gtest.h>

#include "frontend/UiLayout.h"

namespace cl {
namespace {

TEST(FrontendUiLayout, ReferenceCanvasFitsWholeAndCentred) {
    struct Case {
        glm::vec2 window;
        float scale;
        glm::vec2 offset;
    };
    const Case cases[] = {
        {{1280, 720}, 1.f, {0, 0}},
        {{2560, 1440}, 2.f, {0, 0}},
        {{2560, 1080}, 1.5f, {320, 0}},  // wide phone: match height, 3D view at the sides
        {{1024, 768}, 0.8f, {0, 96}},     // 4:3 tablet: match width
        {{0, 0}, 1.f, {0, 0}},            // minimised window: no division by zero
    };
    for (const Case& c : cases) {
        const UiViewport v = UiViewport::fit(c.window);
        EXPECT_FLOAT_EQ(v.scale, c.scale) << c.window.x;
        EXPECT_FLOAT_EQ(v.offset.x, c.offset.x) << c.window.x;
        EXPECT_FLOAT_EQ(v.offset.y, c.offset.y) << c.window.x;
        const glm::vec2 back = v.toReference(v.toWindow({1280, 720}));
        EXPECT_NEAR(back.x, 1280.f, 1e-3f);
        EXPECT_NEAR(back.y, 720.f, 1e-3f);
    }
}

TEST(FrontendUiLayout, MinimumTouchTargetIs48DpInReferencePixels) {
    EXPECT_FLOAT_EQ(minTouchReference(160.f, 1.f), 48.f);
    EXPECT_FLOAT_EQ(minTouchReference(480.f, 3.f), 48.f);   // xxhdpi phone filling 3840 px
    EXPECT_FLOAT_EQ(minTouchReference(320.f, 1.f), 96.f);   // dense screen showing the canvas small
    EXPECT_FLOAT_EQ(minTouchReference(0.f, 2.f), 24.f);     // unknown density: 1 dp = 1 px
}

TEST(FrontendUiLayout, HitRectGrowsOnlyTheShortSidesAboutTheCentre) {
    const UiRect r = hitRect({{100, 100}, {20, 80}}, 48.f);
    EXPECT_EQ(r.min, glm::vec2(86, 100));
    EXPECT_EQ(r.size, glm::vec2(48, 80));
}

TEST(FrontendUiLayout, TouchInSlopMovesOntoNearestSmallControl) {
    const float min = 48.f;
    const UiRect small{{100, 100}, {20, 20}};  // slop reaches 14 px beyond each side
    const UiRect other{{140, 100}, {20, 20}};  // its slop starts at x = 126
    const UiRect big{{300, 300}, {200, 100}};
    const std::vector<UiRect> targets{small, other, big};
    struct Case {
        glm::vec2 touch;
        glm::vec2 counted;
    };
    const Case cases[] = {
        {{110, 110}, {110, 110}},    // on the control: unchanged
        {{90, 110}, {100.5f, 110}},  // left of it, within the slop: just inside its left edge
        {{130, 95}, {119.5f, 100.5f}},
        {{131, 110}, {140.5f, 110}}, // in both slops: the nearer control (other, 9 px) wins
        {{128, 110}, {119.5f, 110}}, // in both slops: small is nearer (8 px)
        {{85, 110}, {85, 110}},      // just beyond small's slop (86): unchanged
        {{80, 110}, {80, 110}},      // beyond every slop: unchanged
        {{295, 350}, {295, 350}},    // next to a big control: no slop
    };
    for (const Case& c : cases) {
        const glm::vec2 p = applyHitSlop(c.touch, targets, min);
        EXPECT_FLOAT_EQ(p.x, c.counted.x) << c.touch.x << "," << c.touch.y;
        EXPECT_FLOAT_EQ(p.y, c.counted.y) << c.touch.x << "," << c.touch.y;
    }
}

TEST(FrontendUiLayout, PressThroughSlopFollowsTheControlUntilItLeavesTheSlop) {
    const UiRect small{{100, 100}, {20, 20}};
    EXPECT_EQ(followHitSlop({95, 110}, small, 48.f), glm::vec2(100.5f, 110));
    EXPECT_EQ(followHitSlop({110, 110}, small, 48.f), glm::vec2(110, 110));
    EXPECT_EQ(followHitSlop({60, 110}, small, 48.f), glm::vec2(60, 110));  // slid off: released outside
}

} // namespace
} // namespace cl
