/*
 * Checks that leaving the pause restores the state, visible controls and time scale it
 * interrupted, and that a level cleared before a pause cannot be lost to the clock afterwards. The
 * fixture opens level scene 2, and each case's reach function then brings the controller into one
 * state. The test records what is shown, pauses, resumes with pauseElements(2) and compares.
 */
#include <gtest/gtest.h>

#include "level/GameControllerScript.h"
#include "platform/scene/SceneManager.h"
#include "support/LevelFixture.h"

using namespace cl;

namespace {
class Resume : public test::GameSession {
protected:
    void SetUp() override {
        openThroughStart();
        e().scenes().LoadScene(2);
        frames(1);
    }
    GameControllerScript& gc() { return *component<GameControllerScript>("GameController"); }
    // A null control counts as hidden instead of being left out, so positions in two snapshots
    // still refer to the same control.
    std::vector<bool> shown() {
        std::vector<bool> out;
        for (const auto& c : gc().controls) out.push_back(c && c->activeSelf());
        return out;
    }
};
} // namespace

TEST_F(Resume, ReturnsToWhatThePauseInterruptedWithItsControlsAndTimeScale) {
    struct Case {
        const char* name;
        void (*reach)(GameControllerScript&, Engine&);
        GameState expected;
    };
    const Case cases[] = {
        {"intro", [](GameControllerScript&, Engine&) {}, GameState::isObjective},
        {"play",
         [](GameControllerScript& g, Engine&) {
             g.skipCutScene();
             g.toggleEngine();
         },
         GameState::isGamePlay},
        {"rewind offer open (time frozen)",
         [](GameControllerScript& g, Engine& e) {
             g.skipCutScene();
             g.toggleEngine();
             // Freezes time by hand while the state stays isGamePlay, so resuming has to give back
             // a scale of 0 and not simply 1.
             e.time().timeScale = 0.f;
         },
         GameState::isGamePlay},
        {"cutscene",
         [](GameControllerScript& g, Engine&) {
             g.skipCutScene();
             g.toggleEngine();
             g.CutScene(true);
         },
         GameState::isInCutscene},
        {"level clear",
         [](GameControllerScript& g, Engine&) {
             g.skipCutScene();
             g.toggleEngine();
             g.LevelClear();
         },
         GameState::isLevelClear},
        {"game over",
         [](GameControllerScript& g, Engine&) {
             g.skipCutScene();
             g.toggleEngine();
             g.gameOver();
         },
         GameState::isGameOver},
    };
    for (const Case& c : cases) {
        // GoogleTest runs SetUp once per test, so it is called again here; otherwise a case would
        // start in the state the previous one left.
        SetUp();
        c.reach(gc(), e());
        // Lets the new state run for a frame before the snapshot is taken.
        frames(1);
        const std::vector<bool> before = shown();
        const float scale = e().time().timeScale;
        gc().pauseGame();
        gc().pauseGame();  // a second press changes nothing it would return to
        EXPECT_EQ(gc().currentState, GameState::isPause) << c.name;
        gc().pauseElements(2);
        EXPECT_EQ(gc().currentState, c.expected) << c.name;
        EXPECT_EQ(shown(), before) << c.name << ": the controls that state shows";
        EXPECT_EQ(e().time().timeScale, scale) << c.name;
        EXPECT_FALSE(active("Canvas/Pause")) << c.name;
    }
}

TEST_F(Resume, TheClockNeverEndsALevelThatWasClearedBeforeAPause) {
    gc().skipCutScene();
    gc().toggleEngine();
    // One second is left on the timer and five seconds run after the resume, so a clock that still
    // counted would pass zero and show the game over panel.
    gc().presentLevelTimer = 1.f;
    gc().LevelClear();
    gc().pauseGame();
    gc().pauseElements(2);
    seconds(5.0);
    EXPECT_EQ(gc().currentState, GameState::isLevelClear);
    EXPECT_FALSE(active("Canvas/GameOver"));
}
