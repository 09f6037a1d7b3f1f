// The driving screen's HUD on the shipped parking level, as the window shows and drives it: laid
// out on screens of every shape, the dashboard, the objective pointer, keys for every button and
// the controls page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frontend/DrivingInput.h"
#include "frontend/UiLayout.h"
#include "level/GameControllerScript.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/VehicleController.h"
#include "signalling/LightController.h"
#include "support/LevelFixture.h"

namespace cl {
namespace {

// Every test starts in scene 4 with the intro skipped and the engine off, so the ones that need
// the dashboard, the objective pointer or the pause panel start the engine first. The controls
// preference is written before the level loads, so the scene comes up with the wheel already
// chosen.
class Hud : public test::GameSession {
protected:
    void SetUp() override {
        openThroughStart([](PrefsStore& st) { st.SetInt("Controls_Type", 1); });  // the wheel: the widest set of controls
        e().scenes().LoadScene(4);
        frames(1);
        seconds(3.2);
        gc().skipCutScene();
        frames(1);
    }
    GameControllerScript& gc() { return *component<GameControllerScript>("GameController"); }
    std::string text(const std::string& path) { return component<Text>(path)->text; }
    // Applies the held keys before each frame, 60 frames to the second: drive(in, 3.0) makes 180
    // passes.
    void drive(DrivingInput& in, double s) {
        for (int i = 0; i < int(s * 60.0); ++i) {
            in.apply();
            frames(1);
        }
    }
};

// Rectangles count y downwards, so top is the smaller value; the 0.01 absorbs float rounding from
// scaling.
bool inside(const Rect& r, const Rect& area) {
    const float e = 0.01f;
    return r.left() >= area.left() - e && r.top() >= area.top() - e && r.right() <= area.right() + e &&
           r.bottom() <= area.bottom() + e;
}

TEST_F(Hud, EveryScreenShapeShowsTheWholeHudInsideTheSafeAreaReachingItsEdges) {
    gc().toggleEngine();
    frames(1);
    struct Case {
        const char* name;
        glm::vec2 window;
        glm::vec4 insets;  // left, top, right, bottom, window points
    };
    const Case cases[] = {
        {"1280x720", {1280, 720}, {0, 0, 0, 0}},
        {"20:9 with a notch", {2400, 1080}, {90, 0, 30, 0}},
        {"portrait with bars", {1080, 1920}, {0, 110, 0, 70}},
    };
    for (const Case& c : cases) {
        TouchRouter touch(e());
        touch.setScreen(c.window, 1.f, 0.f, c.insets);
        const Rect safe = UiScreen::safeAreaOf(e());
        const glm::vec2 screen = UiScreen::sizeOf(e());
        // Rectangles are in canvas units and the window in points; size times scale must give the
        // window back before the gaps below, which are in canvas units, mean anything.
        EXPECT_NEAR(screen.x * touch.viewport().scale, c.window.x, 0.01f) << c.name;
        EXPECT_NEAR(screen.y * touch.viewport().scale, c.window.y, 0.01f) << c.name;
        int checked = 0;
        for (const UiNode& n : Canvas::drawList(e())) {
            const GameObject* hudOrControls = n.object;
            // Climbs from the drawn object to its HUD or Controls group; what belongs to neither,
            // such as a full-screen panel, runs out of parents and is skipped.
            while (hudOrControls && hudOrControls->name() != "HUD" && hudOrControls->name() != "Controls")
                hudOrControls = hudOrControls->parent();
            if (!hudOrControls || n.object == hudOrControls) continue;
            EXPECT_TRUE(inside(n.rect, safe)) << c.name << ": " << n.object->name() << " is cut off";
            ++checked;
        }
        // Without this an empty draw list would pass the loop unnoticed.
        EXPECT_GT(checked, 20) << c.name;
        // The corners of the driving screen sit at the corners of the safe area, not letterboxed
        // inside a 16:9 middle.
        const Rect pause = RectTransform::rectOf(*find("Canvas/HUD/PauseButton"));
        // Only the upper limit of the gap is checked here, as the loop above has already failed
        // any drawn control outside the safe area.
        EXPECT_LT(safe.right() - pause.right(), 40.f) << c.name;
        const Rect wheel = RectTransform::rectOf(*find("Canvas/Controls/SteeringWheel"));
        EXPECT_LT(wheel.left() - safe.left(), 60.f) << c.name;
        EXPECT_LT(safe.bottom() - wheel.bottom(), 60.f) << c.name;
        const Rect accel = RectTransform::rectOf(*find("Canvas/Controls/Accelerator"));
        EXPECT_LT(safe.right() - accel.right(), 40.f) << c.name;
        // Full-screen panels still cover the whole screen, notch included.
        const Rect loading = RectTransform::rectOf(*find("Canvas/Loading"));
        EXPECT_EQ(loading, (Rect{0.f, 0.f, screen.x, screen.y})) << c.name;
    }
}

TEST_F(Hud, DashboardShowsSpeedAndGearWhileTheEngineRuns) {
    EXPECT_FALSE(active("Canvas/HUD/Dashboard")) << "the engine button has the place";
    gc().toggleEngine();
    DrivingInput in(e(), KeyBindings::defaults());
    in.key("Up", true);
    drive(in, 3.0);
    EXPECT_TRUE(active("Canvas/HUD/Dashboard"));
    const int kmh = std::stoi(text("Canvas/HUD/Dashboard/Speed"));
    EXPECT_NEAR(kmh, gc().vehicle()->forwardSpeedKmh(), 1.0);
    EXPECT_GT(kmh, 10);
    EXPECT_EQ(text("Canvas/HUD/Dashboard/GearBox/Gear"), "D");
    // The brake stops the coach, then backs it up: reverse shows.
    in.key("Up", false);
    in.key("Down", true);
    drive(in, 6.0);
    // The next two checks hold only in real reverse, so the test stops here if the coach has not
    // got there. The speed label drops the sign: -5.4 reads 5.
    ASSERT_LT(gc().vehicle()->forwardSpeedKmh(), -2.f);
    EXPECT_EQ(text("Canvas/HUD/Dashboard/GearBox/Gear"), "R");
    EXPECT_EQ(std::stoi(text("Canvas/HUD/Dashboard/Speed")), int(std::lround(-gc().vehicle()->forwardSpeedKmh())));
    gc().gameOver();
    frames(1);
    EXPECT_FALSE(active("Canvas/HUD/Dashboard")) << "the engine is off";
}

TEST_F(Hud, ObjectivePointerTurnsToTheNearestBayAndSaysHowFar) {
    gc().toggleEngine();
    frames(1);
    ASSERT_TRUE(active("Canvas/HUD/Objective"));
    // From the spawn point, the reverse bay (10 m left, 30 m ahead) is nearer than the bay ahead.
    const glm::vec3 at = gc().playerRef->transform().position();
    // Distance and bearing use x and z only. Seen from the origin the bay at (-10, 30) is 31.6 m
    // away, shown as 32 m.
    const float far = std::hypot(-10.f - at.x, 30.f - at.z);
    EXPECT_EQ(text("Canvas/HUD/Objective/Distance"), std::to_string(std::lround(far)) + " m");
    // x goes first, so 0 degrees is +z and left is negative: from the origin -18.4, and -108.4 for
    // the arrow, whose picture points to 90 when unrotated.
    const float bearing = glm::degrees(std::atan2(-10.f - at.x, 30.f - at.z));
    EXPECT_NEAR(component<Image>("Canvas/HUD/Objective/Arrow")->rotation, bearing - 90.f, 0.5f)
        << "the picture points right; turned to the left and ahead";
    // With no bay left to go to, the pointer goes.
    find("ParkingBay")->SetActive(false);
    // Both bays have to go, or the pointer would turn to the other one.
    find("ReverseBay")->SetActive(false);
    frames(1);
    EXPECT_FALSE(active("Canvas/HUD/Objective"));
}

TEST_F(Hud, EveryDrivingScreenButtonHasAKey) {
    DrivingInput in(e(), KeyBindings::defaults());
    // Press and release each get a frame, so a second tap of the same key is a new press.
    auto tap = [&](const char* key) {
        in.key(key, true);
        in.apply();
        frames(1);
        in.key(key, false);
        in.apply();
        frames(1);
    };
    tap("Return");
    EXPECT_EQ(gc().currentState, GameState::isGamePlay) << "the engine key starts the engine";
    LightController& lights = *gc().playerLights;
    tap("Z");
    EXPECT_TRUE(lights.isLeft);
    tap("X");
    EXPECT_TRUE(lights.isRight);
    tap("G");
    EXPECT_TRUE(lights.isDouble);
    tap("L");
    EXPECT_TRUE(lights.isLightOn);
    tap("V");
    EXPECT_TRUE(gc().WiperMoment);
    tap("P");
    EXPECT_EQ(gc().currentState, GameState::isPause);
    // Covered by the pause panel, the buttons do not answer their keys.
    tap("L");
    // The first L switched the lights on; an answered second one would have toggled them.
    EXPECT_TRUE(lights.isLightOn);
}

TEST_F(Hud, TheControlsPageListsTheKeysAndClosesWithThePausePanel) {
    DrivingInput in(e(), KeyBindings::defaults());
    gc().toggleEngine();
    gc().pauseGame();
    std::string why;
    // A refused click leaves its reason in `why`, which is printed on failure.
    ASSERT_TRUE(UiInput::of(e()).click(*find("Canvas/Pause/Controls"), why)) << why;
    EXPECT_TRUE(active("Canvas/Pause/ControlsPage"));
    const std::string actions = text("Canvas/Pause/ControlsPage/Actions");
    const std::string keys = text("Canvas/Pause/ControlsPage/Keys");
    for (const char* a : {"Engine", "Left indicator", "Right indicator", "Hazard lights", "Headlights", "Horn", "Wiper",
                          "Camera view", "Pause"})
        EXPECT_NE(actions.find(a), std::string::npos) << a;
    // The two columns are separate texts, so equal line counts keep each action beside its keys.
    EXPECT_EQ(std::count(actions.begin(), actions.end(), '\n'), std::count(keys.begin(), keys.end(), '\n'))
        << "one key line per action";
    EXPECT_NE(keys.find("Return, I"), std::string::npos);
    ASSERT_TRUE(UiInput::of(e()).click(*find("Canvas/Pause/ControlsPage/Back"), why)) << why;
    EXPECT_FALSE(active("Canvas/Pause/ControlsPage"));
    // Leaves the page open this time, so its absence at the end is not the work of Back.
    UiInput::of(e()).click(*find("Canvas/Pause/Controls"), why);
    gc().pauseElements(2);
    gc().pauseGame();
    EXPECT_FALSE(active("Canvas/Pause/ControlsPage")) << "a new pause opens on the panel, not the page";
}

TEST_F(Hud, RemappedKeysAreTheOnesListed) {
    KeyBindings b = KeyBindings::defaults();
    // The parsed line replaces the default horn keys instead of adding to them, so F2 stands
    // alone.
    b.parse("horn = F2\n", "keys.ini", e().log());
    // Constructing it is what hands the bindings to the engine's input; no key is pressed in this
    // test.
    DrivingInput in(e(), b);
    int found = 0;
    for (const auto& [what, with] : e().input().keyLegend())
        if (what == "Horn") {
            EXPECT_EQ(with, "F2");
            ++found;
        }
    // Fails both when Horn is missing from the legend and when it is listed twice, which the loop
    // alone would let pass.
    EXPECT_EQ(found, 1);
}

} // namespace
} // namespace cl
