/*
 * Checks the event names, scores and timing that CustomAnalytics sends, using the real analytics
 * and app services in a stepped engine. Names are built from the app version, the message and, for
 * reports of play time, the seconds rounded to tens. The service keeps its events, and the tests
 * read them back by kind. A wrapper needs one frame after it is added before it can send, since
 * that frame initialises the service. Play time is measured from the local clock and starts again
 * on certain reports and on a scene change.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/AppServices.h"
#include "services/CustomAnalytics.h"
#include "services/LiveServices.h"

using namespace cl;
using Status = AnalyticsService::ProgressionStatus;

namespace {
class Analytics : public ::testing::Test {
protected:
    void SetUp() override {
        e.log().setEcho(false);
        e.types().add<CustomAnalytics>("CustomAnalytics");
        AppServices::Settings app;
        app.version = "1.4";
        e.install(std::make_unique<AppServices>(e, app));
        AnalyticsService::Settings an;
        an.path = "";
        sdk = &e.install(std::make_unique<AnalyticsService>(e, an));
        scene = &e.adoptScene(std::make_unique<Scene>("7_Level", 7, ""), true);
    }
    // Made in the level scene so that a test can see the wrapper move itself to the persistent
    // one.
    CustomAnalytics& wrapper() {
        GameObject& o = e.createObject("Analytics", scene);
        return o.AddComponent<CustomAnalytics>();
    }
    // Names in the order of sending, without the progression events that a level report also
    // produces.
    std::vector<std::string> customNames() const {
        std::vector<std::string> out;
        for (const auto& ev : sdk->events())
            if (ev.kind == AnalyticsService::Kind::Custom) out.push_back(ev.name);
        return out;
    }
    // Searches from the newest event back. It returns a reference, so having no match has to
    // throw, which gtest reports as a failure.
    const AnalyticsService::Event& lastProgression() const {
        for (auto it = sdk->events().rbegin(); it != sdk->events().rend(); ++it)
            if (it->kind == AnalyticsService::Kind::Progression) return *it;
        throw std::runtime_error("no progression event");
    }
    void advanceSeconds(double s) { e.frames(int(s * 100 + 0.5), 10000); }

    Engine e;
    AnalyticsService* sdk = nullptr;
    Scene* scene = nullptr;
};
} // namespace

TEST(AnalyticsRounding, HalvesGoToTheEvenNeighbourAtBothSteps) {
    // For example 25 is 2.5 tens, and the half goes to the even 2, giving 20, while 35 is 3.5 tens
    // and gives 40. Rounding halves up would turn 5 into 10 and 25 into 30.
    const std::pair<float, const char*> cases[] = {{4.f, "0"},     {5.f, "0"},   {15.f, "20"}, {25.f, "20"},
                                                   {26.f, "30"},   {35.f, "40"}, {123.4f, "120"}, {59.9f, "60"},
                                                   {-10.f, "-10"}, {-25.f, "-20"}, {0.f, "0"}};
    for (const auto& [t, want] : cases) EXPECT_EQ(CustomAnalytics::GetRoundedTime(t), want) << t;
}

TEST(AnalyticsRounding, TimeDifferenceCutsTowardZero) {
    EXPECT_EQ(CustomAnalytics::TimeDifferenceInSeconds(0, 59900000), 59);
    // Flooring would give -11 here.
    EXPECT_EQ(CustomAnalytics::TimeDifferenceInSeconds(0, -10500000), -10);
}

TEST_F(Analytics, CompletionNameCarriesRoundedTimeAndScoreTheWholeSeconds) {
    CustomAnalytics& w = wrapper();
    e.frame(10000);
    EXPECT_EQ(sdk->initializeCount(), 1);
    CustomAnalytics::LevelIsStarted(e, 7);
    advanceSeconds(59.9);
    w.LevelisComplete(7);
    // 59.9 s becomes 60 in the name, but the score below is cut to 59.
    EXPECT_EQ(customNames(), (std::vector<std::string>{"1.4_Level_7_S", "1.4_Level_7_C_60"}));
    EXPECT_EQ(lastProgression().status, Status::Complete);
    EXPECT_EQ(lastProgression().progression, "7");
    EXPECT_EQ(lastProgression().score, 59);
    EXPECT_TRUE(e.log().contains("Analytics: 1.4_Level_7_C_60"));
}

TEST_F(Analytics, SecondReportMeasuresFromTheFirstAndClockSetBackGoesNegative) {
    CustomAnalytics& w = wrapper();
    e.frame(10000);
    advanceSeconds(25);
    w.LevelisFailed(7);
    // This stretch is 5 s, which rounds to 0. Measured from the beginning it would be 30 s.
    advanceSeconds(5);
    w.LevelisFailed(7);
    // No time passes after the second report, so the stretch is -15 s: the name rounds it to -20
    // and the score keeps -15.
    e.clock().shiftLocal(-15000000);
    w.LevelisComplete(7);
    const auto names = customNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "1.4_Level_7_F_20");
    EXPECT_EQ(names[1], "1.4_Level_7_F_0");
    EXPECT_EQ(names[2], "1.4_Level_7_C_-20");
    EXPECT_EQ(lastProgression().score, -15);
}

TEST_F(Analytics, NewestWrapperWinsAndTheServiceStartsOnce) {
    CustomAnalytics& first = wrapper();
    e.frame(10000);
    // Becomes false once the object is destroyed; the reference first must not be used after that.
    Ref<GameObject> firstObj(&first.gameObject());
    CustomAnalytics& second = wrapper();
    // Already set when the second wrapper is added, before it gets a frame, which keeps it from
    // initialising the service again.
    EXPECT_TRUE(second.initiatedOnce);
    e.frame(10000);
    EXPECT_FALSE(firstObj) << "the older wrapper's object is removed";
    EXPECT_EQ(CustomAnalytics::Instance(e), &second);
    EXPECT_EQ(sdk->initializeCount(), 1);
    EXPECT_EQ(&second.gameObject().scene(), &e.persistentScene()) << "kept across scene loads";
}

TEST_F(Analytics, SceneChangeRestartsTheStretch) {
    CustomAnalytics& w = wrapper();
    e.frame(10000);
    advanceSeconds(100);
    e.adoptScene(std::make_unique<Scene>("8_Level", 8, ""), true);
    // 15 s rounds to 20. With the 100 s from the earlier scene the name would end in 120.
    advanceSeconds(15);
    w.LevelisComplete(8);
    EXPECT_EQ(customNames().back(), "1.4_Level_8_C_20");
}

TEST_F(Analytics, SpacesBecomeUnderscoresButNotInTheVersion) {
    AppServices::Settings app;
    app.version = "1.4 beta";
    e.install(std::make_unique<AppServices>(e, app));
    // There is no wrapper in this test to do it, and the static eventMessage works without one.
    sdk->Initialize();
    CustomAnalytics::eventMessage(e, "a b c");
    EXPECT_EQ(customNames(), std::vector<std::string>{"1.4 beta_a_b_c"});
}

TEST_F(Analytics, SendingErrorsAreLoggedAndPlayGoesOn) {
    // Before the service is initialised it refuses custom events.
    CustomAnalytics::LevelIsStarted(e, 7);
    ASSERT_FALSE(e.log().lines().empty());
    // rfind from position 0 finds a match just at the start, so this is a prefix test.
    EXPECT_EQ(e.log().lines().front().rfind("Analytics: Error in Analytics: ", 0), 0u) << e.log().lines().front();
    EXPECT_TRUE(customNames().empty());
}

TEST_F(Analytics, EveryTripToTheBackgroundReportsThePlayTime) {
    wrapper();
    e.frame(10000);
    advanceSeconds(24);
    // Going to the background sends a report, coming back sends none. The stretch isn't restarted
    // either: 24 s gives 20, and 34 s gives 30 for both the second pause and the quit.
    e.applicationPause(true);
    e.applicationPause(false);
    advanceSeconds(10);
    e.applicationPause(true);
    e.applicationQuit();
    const auto names = customNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "1.4_PlayerQuitGame_20");
    EXPECT_EQ(names[1], "1.4_PlayerQuitGame_30");
    EXPECT_EQ(names[2], "1.4_PlayerQuitGame_30");
}
