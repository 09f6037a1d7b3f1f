/*
 * Opens a one-object lesson scene from JSON written to temporary files and checks which custom
 * analytics events the tutorial controller causes, and that reaching the parking point leads back
 * to the scene at index 0. Events are read back from the engine's analytics service, while the
 * scene change is awaited over a few frames. The analytics wrapper is optional in the rig, so the
 * return is tested with and without it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/scene/SceneManager.h"
#include "platform/sdk/AnalyticsService.h"
#include "services/CustomAnalytics.h"
#include "signalling/CoachRig.h"
#include "traffic/TutorialController.h"

namespace cl::test {
namespace {

// The expected event suffixes repeat this number as literal text, so they must change with it.
constexpr int kLesson = 43;

// The lesson scene (its controller only) and a stand-in start scene to return to.
struct LessonRig : Rig {
    std::string lessonFile, startFile;

    explicit LessonRig(bool withAnalytics) {
        // Per test: the test runner may run several tests at once.
        const std::string dir = ::testing::TempDir() + "/" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        lessonFile = dir + "_lesson_tutorial.json";
        startFile = dir + "_lesson_start.json";
        // Each temporary stream closes at the end of its statement, so both files are complete
        // before openNow reads the lesson.
        std::ofstream(lessonFile) << R"({"objects":[{"id":"t","name":"Tutorial","components":[{"type":"TutorialController"}]}]})";
        std::ofstream(startFile) << R"({"objects":[{"id":"s","name":"StartMarker"}]})";
        e.scenes().setPlan({{0, "0_Start", startFile}, {kLesson, "43_Lesson", lessonFile}});
        if (withAnalytics) {
            // Created and given a frame before the lesson opens, so that the wrapper is there when
            // the controller reports its start.
            e.createObject("Analytics").AddComponent<CustomAnalytics>();
            frames(1);
        }
        std::string err;
        EXPECT_TRUE(e.scenes().openNow(lessonFile, false, kLesson, err)) << err;
        frames(1);
    }
    // Searches anew at each call, so the result turns null once the lesson's controller is gone.
    TutorialController* tutorial() const { return e.FindObjectOfType<TutorialController>(); }
    std::vector<std::string> custom() {
        std::vector<std::string> out;
        for (const auto& ev : AnalyticsService::of(e).events())
            if (ev.kind == AnalyticsService::Kind::Custom) out.push_back(ev.name);
        return out;
    }
    static bool endsWith(const std::string& s, const std::string& tail) {
        // The size test comes first because the unsigned subtraction would wrap around for a
        // string shorter than the tail.
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

TEST(TutorialController, ReportsTheLessonStartWithItsSceneIndex) {
    LessonRig r(true);
    ASSERT_NE(r.tutorial(), nullptr);
    const auto names = r.custom();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(LessonRig::endsWith(names[0], "_Level_43_S")) << names[0];
}

TEST(TutorialController, ReachingTheParkingPointReturnsToTheStartAndReportsCompletion) {
    LessonRig r(true);
    r.tutorial()->OnReachedParkingPoint();
    // No frame runs between the call and this read, so the completion event must be recorded
    // during the call itself.
    const auto names = r.custom();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(LessonRig::endsWith(names[1], "_Level_43_C_0")) << names[1];
    // Stops as soon as the start scene is active. The limit of five frames turns a change that
    // never comes into a failed check instead of an endless loop.
    for (int i = 0; i < 5 && r.e.scenes().activeSceneIndex() != 0; ++i) r.frames(1);
    EXPECT_EQ(r.e.scenes().activeSceneIndex(), 0);
    EXPECT_EQ(r.tutorial(), nullptr);
    EXPECT_NE(r.e.findPath("StartMarker"), nullptr);
}

TEST(TutorialController, WithoutTheAnalyticsWrapperStillReturnsToTheStart) {
    LessonRig r(false);
    r.tutorial()->OnReachedParkingPoint();
    for (int i = 0; i < 5 && r.e.scenes().activeSceneIndex() != 0; ++i) r.frames(1);
    EXPECT_EQ(r.e.scenes().activeSceneIndex(), 0);
    // An empty list passes too: the only demand is that no completion event appears without the
    // wrapper.
    for (const std::string& n : r.custom()) EXPECT_EQ(n.find("_C_"), std::string::npos) << n;
}

} // namespace
} // namespace cl::test
