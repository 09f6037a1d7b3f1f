// The window's input mapping on the shipped level test scene: keys onto the driving controls and
// the back key, touches onto the HUD through the hit slop.
#include <gtest/gtest.h>

#include "frontend/DrivingInput.h"
#include "frontend/UiLayout.h"
#include "level/GameControllerScript.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/VehicleController.h"
#include "support/LevelFixture.h"

namespace cl {
namespace {

class FrontendLevelInput : public test::GameSession {
protected:
    // The level after its intro, engine started: the driving controls are on screen.
    void SetUp() override {
        openThroughStart();
        e().scenes().LoadScene(2);
        frames(1);
        seconds(3.2);
        gc().skipCutScene();
        gc().toggleEngine();
        frames(1);
        ASSERT_EQ(gc().currentState, GameState::isGamePlay);
    }
    GameControllerScript& gc() { return *component<GameControllerScript>("GameController"); }
    InputControl& control(const std::string& name) { return *component<InputControl>("Canvas/Controls/" + name); }
    // Frames with the window's per-frame input step in front of each, as the front end runs them.
    void play(DrivingInput& in, int n) {
        for (int i = 0; i < n; ++i) {
            in.apply();
            frames(1);
        }
    }
    UiRect rectOf(const std::string& path) {
        const GameObject* o = find(path);
        for (const UiNode& n : Canvas::drawList(e()))
            if (n.object == o) return {{n.rect.x, n.rect.y}, {n.rect.width, n.rect.height}};
        ADD_FAILURE() << path << " is not drawn";
        return {};
    }
};

TEST_F(FrontendLevelInput, HeldAcceleratorKeyDrivesTheCoachAndLettingGoReleasesIt) {
    DrivingInput in(e(), KeyBindings::defaults());
    auto* coach = gc().playerRef->GetComponent<VehicleController>();
    ASSERT_NE(coach, nullptr);
    in.key("Up", true);
    play(in, 60);
    EXPECT_TRUE(control("Accelerator").pressed());
    EXPECT_FALSE(control("Brake").pressed());
    EXPECT_GT(coach->forwardSpeedKmh(), 1.f) << "the held key reaches the vehicle through the level's control";
    in.key("Up", false);
    play(in, 1);
    EXPECT_FALSE(control("Accelerator").pressed());
    EXPECT_EQ(coach->throttleInput(), 0.f);
}

TEST_F(FrontendLevelInput, EscapeInPlayOpensThePausePanelAndAgainResumes) {
    DrivingInput in(e(), KeyBindings::defaults());
    in.key("Escape", true);
    play(in, 1);
    EXPECT_EQ(gc().currentState, GameState::isPause);
    EXPECT_TRUE(active("Canvas/Pause"));
    EXPECT_EQ(e().time().timeScale, 0.f);
    play(in, 5);  // held, not pressed again
    EXPECT_EQ(gc().currentState, GameState::isPause);
    in.key("Escape", false);
    play(in, 1);
    in.key("Escape", true);
    play(in, 1);
    EXPECT_EQ(gc().currentState, GameState::isGamePlay);
    EXPECT_FALSE(active("Canvas/Pause"));
}

// The handbrake is the smallest driving control. On a dense screen 48 dp is more reference
// pixels than the control is wide, and a touch just off it must still take it; on a plain screen
// the control is big enough and the same touch misses.
TEST_F(FrontendLevelInput, TouchJustOutsideASmallDrivingControlPressesItWithinTheSlopOnly) {
    const UiRect hb = rectOf("Canvas/Controls/Handbrake");
    ASSERT_GT(hb.size.x, 0.f);
    struct Case {
        float dpi;
        glm::vec2 at;
        bool pressed;
    };
    const float minSize = minTouchReference(400.f, 1.f);
    ASSERT_GT(minSize, hb.size.y + 8.f) << "the case needs the control to be small at 400 dpi";
    const float slop = (minSize - hb.size.y) * 0.5f;
    const glm::vec2 c = hb.centre();
    const Case cases[] = {
        {400.f, {c.x, hb.min.y - slop * 0.5f}, true},       // above it, inside the slop
        {400.f, {hb.max().x + slop * 0.5f, c.y}, true},     // beside it, towards the brake
        {400.f, {c.x, hb.min.y - slop - 3.f}, false},       // beyond the slop
        {160.f, {c.x, hb.min.y - slop * 0.5f}, false},      // 48 dp is smaller than the control
        {160.f, c, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "dpi " << k.dpi << " at " << k.at.x << "," << k.at.y);
        TouchRouter touch(e());
        touch.setScreen({1280.f, 720.f}, 1.f, k.dpi);  // the reference canvas, one pixel a point
        touch.pointerDown(1, k.at);
        EXPECT_EQ(control("Handbrake").pressed(), k.pressed);
        // Sliding along inside the slop keeps the hold; lifting ends it.
        touch.pointerMove(1, k.at + glm::vec2(2.f, 0.f));
        EXPECT_EQ(control("Handbrake").pressed(), k.pressed);
        touch.pointerUp(1, k.at);
        EXPECT_FALSE(control("Handbrake").pressed());
        EXPECT_FALSE(control("Brake").pressed()) << "the neighbour is never taken";
    }
}

} // namespace
} // namespace cl
