/*
 * Takes a level through its states (intro, waiting for the engine, play, pause, cutscene, game
 * over, cleared) and checks what each change does to the panels, controls, clock, volume, store,
 * log and analytics. The fixture goes through the start scene and then loads the level, which
 * begins in the intro. From there the intro has to end before the engine can start play, and
 * toDriving() does both in that order. Tests then call the controller directly, tap the back key
 * or let simulated seconds pass.
 */
#include <gtest/gtest.h>


#include "level/GameControllerScript.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/VehicleController.h"
#include "support/LevelFixture.h"

using namespace cl;

namespace {
// The level test scene (build index 2) of the shipped content.
class Level : public test::GameSession {
protected:
    // Through the start scene, as every launch goes, so the analytics wrapper is live.
    void SetUp() override {
        openThroughStart();
        e().scenes().LoadScene(2);
        // The requested load happens in the next frame, which also runs the level's start code;
        // after it gc() finds this level's controller with the vehicle spawned.
        frames(1);
    }
    GameControllerScript& gc() { return *component<GameControllerScript>("GameController"); }
    GameState state() { return gc().currentState; }
    // Void because the ASSERT macros need it. A failed one leaves this helper only, and the
    // calling test goes on.
    void toDriving() {
        gc().skipCutScene();
        ASSERT_EQ(state(), GameState::isWaitForStart);
        gc().toggleEngine();
        ASSERT_EQ(state(), GameState::isGamePlay);
    }
    // The tap is acted on during the frame that follows, so the state can be read as soon as this
    // returns.
    void back() {
        e().input().tapKey("Escape");
        frames(1);
    }
    float master() { return AudioDevice::of(e()).masterVolume(); }
    // Names in the order they were reported, so back() is the latest event. Other kinds of event
    // are left out.
    std::vector<std::string> customEvents() {
        std::vector<std::string> out;
        for (const auto& ev : AnalyticsService::of(e()).events())
            if (ev.kind == AnalyticsService::Kind::Custom) out.push_back(ev.name);
        return out;
    }
};
} // namespace

TEST_F(Level, StartShowsLoadingThenTheIntro) {
    EXPECT_EQ(state(), GameState::isObjective);
    EXPECT_TRUE(active("Canvas/Loading"));
    EXPECT_EQ(store().GetInt("Score_Levels"), 5000);
    EXPECT_EQ(store().GetInt("Tip"), 0);
    EXPECT_NE(gc().playerRef.get(), nullptr) << "the vehicle is spawned at start";
    EXPECT_TRUE(active("CameraRig"));
    seconds(3.1);
    EXPECT_FALSE(active("Canvas/Loading"));
    EXPECT_NE(find("Ground"), nullptr) << "the shared environment joins the level";
    EXPECT_TRUE(active("Canvas/Intro"));
    EXPECT_FALSE(active("Canvas/Controls/Accelerator"));
}

TEST_F(Level, IntroEndsByTimeoutOrSkipAndWaitsForTheEngine) {
    // The intro lasts 5 seconds (cutSceneSubsTime): 4.9 is still inside it, and 0.2 more passes
    // its end.
    seconds(4.9);
    EXPECT_EQ(state(), GameState::isObjective);
    seconds(0.2);
    EXPECT_EQ(state(), GameState::isWaitForStart);
    EXPECT_FALSE(active("Canvas/Intro"));
    EXPECT_TRUE(active("Canvas/Controls/Accelerator"));
    EXPECT_TRUE(active("Canvas/Controls/EngineButton"));
    // A late skip, after the timeout has already ended the intro, must change nothing.
    gc().skipCutScene();
    EXPECT_EQ(state(), GameState::isWaitForStart) << "the intro ends once";
}

TEST_F(Level, ZeroIntroTimePassesStraightToWaiting) {
    // Swaps the duration in the scene's text before it loads, so the intro is over without a skip
    // or any waiting.
    openLevelWith({{"\"cutSceneSubsTime\": 5", "\"cutSceneSubsTime\": 0"}});
    EXPECT_EQ(state(), GameState::isWaitForStart) << "no user action needed";
}

TEST_F(Level, EngineButtonStartsDrivingAndNeverReturns) {
    gc().skipCutScene();
    VehicleController* v = gc().vehicle();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->inputAllowed());
    gc().toggleEngine();
    EXPECT_EQ(state(), GameState::isGamePlay);
    EXPECT_TRUE(v->inputAllowed());
    EXPECT_FALSE(active("Canvas/Controls/EngineButton"));
    gc().pauseGame();
    // Action 2 resumes. Pausing hid the controls, and resuming must bring back the pedals without
    // the engine button, which has done its work.
    gc().pauseElements(2);
    EXPECT_TRUE(active("Canvas/Controls/Accelerator"));
    EXPECT_FALSE(active("Canvas/Controls/EngineButton")) << "resuming leaves the engine button hidden";
}

TEST_F(Level, BackKeyFollowsTheState) {
    gc().skipCutScene();
    back();
    EXPECT_EQ(state(), GameState::isWaitForStart) << "no pause while waiting for the engine";
    // The direct call is refused in this state just like the back key, and the missing log line
    // shows that no pause began.
    gc().pauseGame();
    EXPECT_EQ(state(), GameState::isWaitForStart);
    EXPECT_FALSE(e().log().contains("pasue add"));
    gc().toggleEngine();
    back();
    EXPECT_EQ(state(), GameState::isPause);
    EXPECT_TRUE(active("Canvas/Pause"));
    EXPECT_EQ(e().time().timeScale, 0.f);
    EXPECT_EQ(master(), 0.f);
    // Still 1 after the two refused attempts, so only a pause that really happens is counted.
    EXPECT_EQ(store().GetInt("Pause"), 1);
    EXPECT_TRUE(e().log().contains("pasue add"));
    EXPECT_FALSE(active("Canvas/Controls/Accelerator"));
    back();
    EXPECT_EQ(state(), GameState::isGamePlay);
    EXPECT_EQ(e().time().timeScale, 1.f);
    EXPECT_FALSE(active("Canvas/Pause"));
    EXPECT_TRUE(active("Canvas/Controls/Accelerator"));
    EXPECT_EQ(master(), 1.f) << "resuming gives back the volume of before the pause";
}

TEST_F(Level, GoingToTheBackgroundPausesALevelInPlay) {
    e().applicationPause(true);
    EXPECT_EQ(state(), GameState::isObjective) << "only a level in play pauses by itself";
    toDriving();
    e().applicationPause(true);
    EXPECT_EQ(state(), GameState::isPause);
    EXPECT_TRUE(active("Canvas/Pause"));
    e().applicationPause(false);
    EXPECT_EQ(state(), GameState::isPause) << "coming back leaves the pause panel up";
    gc().pauseElements(2);
    // Counted after the resume, because going to the background may itself have reported an event;
    // losing focus must add none to this number.
    const size_t reports = customEvents().size();
    e().applicationFocus(false);
    EXPECT_EQ(state(), GameState::isPause) << "losing focus pauses too";
    EXPECT_EQ(customEvents().size(), reports) << "but the player has not left";
}

TEST_F(Level, PauseIsAcceptedDuringTheIntro) {
    gc().pauseGame();
    EXPECT_EQ(state(), GameState::isPause);
    // Pausing also brings the controller's control type in line with the dropdown on the pause
    // panel.
    EXPECT_EQ(gc().typeOfControl, component<Dropdown>("Canvas/Pause/ControlsType")->value);
}

// A tick shows the current value first and then takes 1 off, so a full clock of 360 is seen for
// one tick with the bar still full.
TEST_F(Level, TimerShowsTheValueBeforeItsTickAndColoursAtThresholds) {
    toDriving();
    Text* t = component<Text>("Canvas/HUD/Timer");
    Image* fill = component<Image>("Canvas/HUD/TimerFill");
    // The first tick in play shows 360.
    seconds(1.0);
    EXPECT_EQ(t->text, "360");
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.f);
    EXPECT_EQ(t->color, gc().Green);
    struct Row {
        float before;
        const char* shown;
        glm::vec4 colour;
    };
    // The rows sit on both sides of each threshold: 31 is green and 30 orange, 11 is orange and 10
    // red. UpdateTime is called by hand as a single tick, so the row with 30 shows "30" and leaves
    // 29.
    for (Row r : {Row{31, "31", gc().Green}, Row{30, "30", gc().Orange}, Row{11, "11", gc().Orange},
                  Row{10, "10", gc().Red}, Row{1, "1", gc().Red}}) {
        gc().presentLevelTimer = r.before;
        gc().levelTime = r.shown;
        gc().UpdateTime();
        EXPECT_EQ(t->text, r.shown);
        EXPECT_EQ(t->color, r.colour) << r.shown;
        EXPECT_FLOAT_EQ(gc().presentLevelTimer, r.before - 1);
    }
}

TEST_F(Level, TheTickThatShowsZeroEndsTheLevel) {
    toDriving();
    // From 2 the ticks show 2, 1 and 0, so the level ends on the third tick, not when the value
    // first reaches zero. The extra 0.05 s puts the check just after the second.
    gc().presentLevelTimer = 2;
    seconds(2.05);
    EXPECT_EQ(state(), GameState::isGamePlay);
    EXPECT_EQ(component<Text>("Canvas/HUD/Timer")->text, "1");
    seconds(1.0);
    EXPECT_EQ(component<Text>("Canvas/HUD/Timer")->text, "0");
    EXPECT_EQ(state(), GameState::isGameOver);
    EXPECT_TRUE(active("Canvas/GameOver"));
    EXPECT_TRUE(e().log().contains("You Lose"));
    EXPECT_FALSE(gc().vehicle()->inputAllowed());
    ASSERT_FALSE(customEvents().empty());
    // rfind from position 0 matches only at the start, so this checks the prefix, with F for a
    // lost level, and leaves the rest of the name open.
    EXPECT_EQ(customEvents().back().rfind("1.0_Level_2_F_", 0), 0u);
}

TEST_F(Level, ClockHoldsDuringARewind) {
    toDriving();
    // Stops halfway between two ticks. The rewind of 3 s and the second after it then also end
    // halfway, so exactly one tick falls after the rewind and rounding of frame times cannot add
    // or lose one.
    seconds(1.5);
    const float before = gc().presentLevelTimer;
    gc().rewindinprogress = true;
    seconds(3.0);
    EXPECT_FLOAT_EQ(gc().presentLevelTimer, before);
    gc().rewindinprogress = false;
    seconds(1.0);
    EXPECT_FLOAT_EQ(gc().presentLevelTimer, before - 1);
}

TEST_F(Level, PanelActionsLoadTheirScenes) {
    struct Case {
        const char* op;
        int action;
        int loads;  // -1: nothing
        bool loading;
    };
    // Action 0 goes to the menu, 1 reloads level 2, and 2 on the clear panel goes on to 3, without
    // the loading panel. A number the panel has no scene for must leave level 2 open.
    const Case cases[] = {
        {"pauseElements", 0, 0, true},   {"pauseElements", 1, 2, true},   {"pauseElements", 7, -1, false},
        {"gameOverMenu", 0, 0, true},    {"gameOverMenu", 1, 2, true},    {"gameOverMenu", 2, -1, false},
        {"levelClearMenu", 0, 0, true},  {"levelClearMenu", 1, 2, true},  {"levelClearMenu", 2, 3, false},
        {"levelClearMenu", -1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.action));
        open("2");
        // The level's own loading panel has to be gone first, or the check after the action could
        // not tell which of the two raised it.
        seconds(3.1);
        ASSERT_FALSE(active("Canvas/Loading"));
        ASSERT_TRUE(e().callOperation(gc(), c.op, Arg{c.action}));
        // Checked before the frame that performs the load, while the old scene and its canvas are
        // still there.
        EXPECT_EQ(active("Canvas/Loading"), c.loading);
        frames(1);
        EXPECT_EQ(e().scenes().activeSceneIndex(), c.loads < 0 ? 2 : c.loads);
    }
}

TEST_F(Level, NextAfterTheLastLevelGoesBackToTheMenu) {
    open("4");  // the test plan has nothing at 5
    seconds(3.1);
    ASSERT_TRUE(e().callOperation(gc(), "levelClearMenu", Arg{2}));
    // Unlike a step to the next level, this fallback to scene 0 does raise the loading panel.
    EXPECT_TRUE(active("Canvas/Loading"));
    frames(1);
    EXPECT_EQ(e().scenes().activeSceneIndex(), 0);
    EXPECT_TRUE(e().log().contains("no level after 4: back to the menu"));
}

TEST_F(Level, SoundSwitchesDriveTheMasterVolumeAndTheStore) {
    gc().ChangeSoundStatus(false);
    EXPECT_EQ(store().GetString("Sound"), "FALSE");
    EXPECT_EQ(master(), 0.f);
    // The next level start reads it back.
    e().scenes().LoadScene(2);
    frames(2);
    EXPECT_EQ(master(), 0.f);
    // The music switch writes the same "Sound" key as the sound switch, so turning music on also
    // ends the silence set above.
    gc().ChangeMusicStatus(true);
    EXPECT_EQ(store().GetString("Sound"), "TRUE");
    EXPECT_EQ(master(), 1.f);
    gc().ChangeSoundVolume(0.25f);
    EXPECT_FLOAT_EQ(master(), 0.25f);
}

TEST_F(Level, LevelClearHandsOverToThePanel) {
    toDriving();
    gc().LevelClear();
    EXPECT_EQ(state(), GameState::isLevelClear);
    EXPECT_TRUE(active("Canvas/LevelClear"));
    EXPECT_FALSE(active("Canvas/Controls/Accelerator"));
    EXPECT_FALSE(gc().vehicle()->inputAllowed());
    EXPECT_TRUE(e().log().contains("You Win"));
    // The key ends in the level's build index, here 2.
    EXPECT_EQ(store().GetInt("LevelCompleted_2"), 1);
    ASSERT_FALSE(customEvents().empty());
    EXPECT_EQ(customEvents().back().rfind("1.0_Level_2_C_", 0), 0u);
}

TEST_F(Level, CutsceneTakesTheControlsAndGivesThemBack) {
    toDriving();
    gc().CutScene(true);
    EXPECT_EQ(state(), GameState::isInCutscene);
    EXPECT_FALSE(active("Canvas/Controls/Accelerator"));
    // Leaving the cutscene returns to play directly, with no second engine start.
    gc().CutScene(false);
    EXPECT_EQ(state(), GameState::isGamePlay);
    EXPECT_TRUE(active("Canvas/Controls/Accelerator"));
}

TEST_F(Level, PausePanelNamesThePlaceInTheMode) {
    // The same level opened as the fifth level of mode 0 (build index 6).
    std::string err;
    const std::string file = std::string(COACHLINE_SOURCE_DIR) + "/content/scenes/level_test.json";
    // Mode 0 begins at build index 2, so index 6 is level 6 - 2 + 1 = 5, the number the label must
    // show instead of the index.
    ASSERT_TRUE(e().scenes().openNow(file, false, 6, err)) << err;
    frames(1);
    gc().pauseGame();  // the label is set when the panel first shows
    frames(1);
    EXPECT_EQ(component<Text>("Canvas/Pause/LevelNumber")->text, "5");
}
