#include <gtest/gtest.h>

#include "frontend/UiLayout.h"

namespace cl {
namespace {

TEST(FrontendUiLayout, LayoutFitsWholeAndTheScreenTakesTheWindowsShape) {
    struct Case {
        glm::vec2 window;
        float scale;
        glm::vec2 screen;
    };
    const Case cases[] = {
        {{1280, 720}, 1.f, {1280, 720}},
        {{2560, 1440}, 2.f, {1280, 720}},
        {{2400, 1080}, 1.5f, {1600, 720}},    // 20:9 phone: match height, the screen grows wider
        {{1080, 1920}, 0.84375f, {1280, 2275.5556f}},  // portrait: match width, the screen grows taller
        {{1024, 768}, 0.8f, {1280, 960}},     // 4:3 tablet
        {{0, 0}, 1.f, {1280, 720}},           // minimised window: no division by zero
    };
    for (const Case& c : cases) {
        const UiViewport v = UiViewport::fit(c.window);
        EXPECT_FLOAT_EQ(v.scale, c.scale) << c.window.x;
        EXPECT_NEAR(v.screen.x, c.screen.x, 1e-2f) << c.window.x;
        EXPECT_NEAR(v.screen.y, c.screen.y, 1e-2f) << c.window.x;
        EXPECT_EQ(v.toWindow({0, 0}), glm::vec2(0.f)) << "the screen starts at the window's corner";
        if (c.window.x > 0.f) {
            const glm::vec2 corner = v.toWindow(v.screen);
            EXPECT_NEAR(corner.x, c.window.x, 1e-2f) << "the screen is the whole window";
            EXPECT_NEAR(corner.y, c.window.y, 1e-2f);
        }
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
