/*
 * Sends level progress and player departures to the analytics service, as a named custom event
 * and, for levels, a progression event as well. The live instance keeps a start time that is reset
 * on scene changes and after each timed result, and its member reports turn that into whole
 * seconds. The static reports take the seconds from the caller and need no instance.
 */
#include "services/CustomAnalytics.h"

#include <cmath>
#include <exception>

#include "platform/core/Engine.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/AppServices.h"
#include "services/LiveServices.h"

namespace cl {

void CustomAnalytics::bind(Binder<CustomAnalytics>& b) {
    b.field("initiatedOnce", &CustomAnalytics::initiatedOnce);
    b.op("LevelisComplete", &CustomAnalytics::LevelisComplete)
        .op("LevelisFailed", &CustomAnalytics::LevelisFailed)
        .op("LevelIsStarted", &CustomAnalytics::LevelStarted);
}

CustomAnalytics* CustomAnalytics::Instance(Engine& e) { return LiveServices::of(e).analytics.get(); }

void CustomAnalytics::Awake() {
    LiveServices& live = LiveServices::of(engine());
    // Taking over from an older wrapper marks the service as initialised already, so Start does
    // not call Initialize a second time.
    if (CustomAnalytics* older = live.analytics.get(); older && older != this) {
        initiatedOnce = true;
        engine().destroy(older->gameObject());
    }
    live.analytics = this;
    engine().dontDestroyOnLoad(gameObject());
}

void CustomAnalytics::Start() {
    // Despite its name this runs at once, and in a replacement wrapper too, since each instance
    // has its own startTime and scene subscription.
    DelayedStart();
    if (!initiatedOnce) {
        AnalyticsService::of(engine()).Initialize();
        initiatedOnce = true;
    }
}

void CustomAnalytics::DelayedStart() {
    // A level's time counts from the moment its scene becomes active, not from when this object
    // was made.
    engine().onActiveSceneChanged(this, [this](Scene*, Scene*) { startTime = engine().clock().localNowUs(); });
    startTime = engine().clock().localNowUs();
}

void CustomAnalytics::LevelIsStarted(Engine& e, int number) {
    eventMessage(e, "Level_" + std::to_string(number) + "_S");
    AnalyticsService::of(e).ProgressionEvent(AnalyticsService::ProgressionStatus::Start, std::to_string(number), 0);
}

void CustomAnalytics::LevelIsComplete(Engine& e, int number, int timeTaken) {
    eventMessage(e, "Level_" + std::to_string(number) + "_C_" + GetRoundedTime(float(timeTaken)));
    AnalyticsService::of(e).ProgressionEvent(AnalyticsService::ProgressionStatus::Complete, std::to_string(number), timeTaken);
}

void CustomAnalytics::LevelIsFailed(Engine& e, int number, int timeTaken) {
    eventMessage(e, "Level_" + std::to_string(number) + "_F_" + GetRoundedTime(float(timeTaken)));
    AnalyticsService::of(e).ProgressionEvent(AnalyticsService::ProgressionStatus::Fail, std::to_string(number), timeTaken);
}

void CustomAnalytics::LevelisComplete(int number) {
    // The end time is taken before reporting, so time spent sending is not counted. A start of
    // 10,000,000 and an end of 57,900,000 give 47 seconds: the event name carries 50, the
    // progression event 47. Resetting startTime afterwards makes a retry in the same scene count
    // from this result.
    const std::int64_t end = engine().clock().localNowUs();
    LevelIsComplete(engine(), number, TimeDifferenceInSeconds(startTime, end));
    startTime = engine().clock().localNowUs();
}

void CustomAnalytics::LevelisFailed(int number) {
    const std::int64_t end = engine().clock().localNowUs();
    LevelIsFailed(engine(), number, TimeDifferenceInSeconds(startTime, end));
    startTime = engine().clock().localNowUs();
}

int CustomAnalytics::TimeDifferenceInSeconds(std::int64_t startUs, std::int64_t endUs) {
    // Whole seconds, the fraction cut toward zero (a clock set back gives a negative time).
    return int((endUs - startUs) / 1000000);
}

std::string CustomAnalytics::GetRoundedTime(float timeTaken) {
    // Halves go to the even neighbour, at both steps: 25 -> 20, 35 -> 40, 15 -> 20, 5 -> 0.
    const double whole = std::nearbyint(double(timeTaken));
    // Because whole is already rounded, 14.6 becomes 15 and then 20, where a single rounding to
    // tens would give 10.
    const double tens = std::nearbyint(whole / 10.0);
    return std::to_string(static_cast<long long>(tens * 10.0));
}

void CustomAnalytics::eventMessage(Engine& e, const std::string& eventName) {
    std::string name = eventName;
    for (char& c : name)
        if (c == ' ') c = '_';
    // The version goes in front after the spaces are replaced, so it is sent exactly as the app
    // reports it.
    const std::string sent = AppServices::of(e).version() + "_" + name;
    // A standard exception from the service ends as a log line, so a failed custom event does not
    // interrupt the level or the shutdown that raised it.
    try {
        AnalyticsService::of(e).CustomEvent(sent);
        e.log().line("Analytics: " + sent);
    } catch (const std::exception& ex) {
        e.log().line(std::string("Analytics: Error in Analytics: ") + ex.what());
    }
}

void CustomAnalytics::reportLeaving() {
    eventMessage(engine(), "PlayerQuitGame_" + GetRoundedTime(float(engine().clock().realtimeSinceStartup())));
}

void CustomAnalytics::OnApplicationPause(bool paused) {
    // The callback also comes with false on resume, which is not a departure. One session can
    // report several departures, one for each pause and one at quit.
    if (paused) reportLeaving();
}

void CustomAnalytics::OnApplicationQuit() { reportLeaving(); }

} // namespace cl
