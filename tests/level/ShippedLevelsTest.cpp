#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/Autopilot.h"
#include "app/runner/UiCommands.h"
#include "level/GameControllerScript.h"
#include "modes/OnTriggerEvent.h"
#include "platform/core/Value.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneLoader.h"
#include "support/Files.h"
#include "support/LevelFixture.h"
#include "traffic/LearningLevelChecks.h"
#include "traffic/TrafficController.h"

namespace cl::test {
namespace {

const std::string kContent = COACHLINE_SOURCE_DIR "/content";

// Every level of the shipped plan that carries an autopilot route.
std::vector<std::string> levelsWithARoute() {
    Value plan;
    std::string error;
    std::vector<std::string> names;
    if (!parseValueText(readFile(kContent + "/scenes/plan.json"), plan, error)) {
        ADD_FAILURE() << "content/scenes/plan.json: " << error;
        return names;
    }
    for (const Value& entry : plan.items) {
        const Value* name = entry.find("name");
        const Value* file = entry.find("file");
        if (name && file && readFile(kContent + "/" + file->s).find("\"AutopilotRoute\"") != std::string::npos)
            names.push_back(name->s);
    }
    return names;
}

// The rules a level judges the driver by: each rewards a careful driver once.
int judgedRules(Engine& e) {
    int rules = 0;
    for (const LearningLevelChecks* c : e.FindObjectsOfType<LearningLevelChecks>(true))
        rules += c->typeOfLevelCheck == TypeOfLevelCheck::Indicators ||
                 c->typeOfLevelCheck == TypeOfLevelCheck::StopSign;
    rules += int(e.FindObjectsOfType<TrafficController>(true).size());
    for (const OnTriggerEvent* t : e.FindObjectsOfType<OnTriggerEvent>(true))
        for (const EventCall& call : t->_OnTriggerEnter.calls)
            rules += call.component == "PointsController";
    return rules;
}

class ShippedLevel : public GameSession, public ::testing::WithParamInterface<std::string> {};

// A careful driver clears every level well inside its timer and earns every tip it offers:
// each indicator check, stop sign, traffic light and lamp judgement once, and no penalty.
TEST_P(ShippedLevel, TheAutopilotClearsItInTimeWithEveryTip) {
    Settings s = settings();
    s.planPath = kContent + "/scenes/plan.json";
    open(GetParam(), s);
    const auto* gc = e().FindObjectOfType<GameControllerScript>();
    ASSERT_NE(gc, nullptr);
    const int timer = gc->levelTimer;
    const int rules = judgedRules(e());

    AutopilotResult r;
    std::string error;
    ASSERT_TRUE(runAutopilot(e(), [this] { session->frame(); return true; }, r, error)) << error;
    EXPECT_TRUE(r.cleared) << r.line();
    // The margin a player who drives slower than the autopilot still has.
    EXPECT_LE(r.seconds, 0.75 * timer) << r.line() << " with a timer of " << timer << " s";
    EXPECT_EQ(r.tipCount, rules) << r.line();
    EXPECT_EQ(r.tips, 100 * rules) << r.line();
}

class LearningMenu : public GameSession {
protected:
    // From the main menu, Learning level k with the first coach, as a player taps through.
    void chooseLearningLevel(int k) {
        for (const std::string& path : {std::string("Canvas/PlayScreen/Play"),
                                        std::string("Canvas/LevelSelectionScreen/LearningMode"),
                                        "Canvas/LevelSelectionScreen/CampaignModePanel/Level" + std::to_string(k),
                                        std::string("Canvas/VehicleSelectionScreen/Drive")}) {
            GameObject* o = find(path);
            ASSERT_NE(o, nullptr) << path;
            std::string why;
            ASSERT_TRUE(clickWidget(e(), *o, why)) << path << ": " << why;
            frames(1);
        }
    }
};

// The menu's Learning levels 1-5 open scenes 2-6 of the shipped plan, each with the coach at its
// spawn point, facing the way the level starts.

TEST_F(LearningMenu, OpensLevelsTwoToSix) {
    Settings s = settings();
    s.planPath = kContent + "/scenes/plan.json";
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE("Level" + std::to_string(k));
        openThroughStart(s);
        chooseLearningLevel(k);
        frames(3);
        ASSERT_EQ(e().scenes().activeSceneIndex(), k + 1);
        seconds(1);
        const auto* gc = e().FindObjectOfType<GameControllerScript>();
        ASSERT_TRUE(gc && gc->playerRef && gc->instPoint);
        const glm::vec3 at = gc->playerRef->transform().position(), spawn = gc->instPoint->transform().position();
        EXPECT_LT(glm::length(glm::vec2(at.x - spawn.x, at.z - spawn.z)), 0.5f);
        EXPECT_GT(glm::dot(gc->playerRef->transform().forward(), gc->instPoint->transform().forward()), 0.99f);
    }
}

// A level whose file names something that is not there (a template, a sound, a picture) is
// refused whole with the file, object and field in the log, and the player is back on the
// vehicle screen, not stuck loading.
TEST_F(LearningMenu, ABrokenLevelIsRefusedAndThePlayerIsBackOnTheVehicleScreen) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* logged;
    };
    const Case cases[] = {
        {"missing template", "\"templates/level_kit.json\"", "\"templates/no_kit.json\"",
         "object 'level': template 'templates/no_kit.json'"},
        {"missing sound", "\"clip\": \"sounds/voice/", "\"clip\": \"sounds/voice/gone-",
         "object 'level': override 'Instructions': AudioSource.clip: clip 'sounds/voice/gone-"},
        {"missing picture", "\"picture\": \"mode_learning.png\"", "\"picture\": \"mode_gone.png\"",
         "object 'level': override 'Canvas/Pause/ModeImage': Image.picture: picture 'mode_gone.png'"},
    };
    const std::string good = readFile(kContent + "/scenes/learning_1.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string broken = good;
        const size_t at = broken.find(c.from);
        ASSERT_NE(at, std::string::npos);
        broken.replace(at, std::string(c.from).size(), c.to);
        const std::string path = ::testing::TempDir() + "broken_learning_1.json";
        std::ofstream(path) << broken;

        openThroughStart();
        std::vector<ScenePlanEntry> plan = e().scenes().plan();
        for (ScenePlanEntry& entry : plan)
            if (entry.index == 2) entry.file = path;
        e().scenes().setPlan(plan);
        chooseLearningLevel(1);
        frames(5);
        EXPECT_EQ(e().scenes().activeSceneIndex(), 1);
        EXPECT_TRUE(active("Canvas/VehicleSelectionScreen"));
        EXPECT_FALSE(active("Canvas/LoadingScreen"));
        const auto& lines = e().log().lines();
        const bool named = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find("scene load refused: " + path + ":") == 0 && l.find(c.logged) != std::string::npos;
        });
        EXPECT_TRUE(named) << "no refusal naming " << c.logged;
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "MainMenuScript: level scene 2 could not be opened; back to the vehicle screen"),
                  lines.end());
    }
}

INSTANTIATE_TEST_SUITE_P(Plan, ShippedLevel, ::testing::ValuesIn(levelsWithARoute()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

} // namespace
} // namespace cl::test
