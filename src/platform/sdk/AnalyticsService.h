#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace cl {

class Engine;

// The analytics SDK: events the game reports, kept in memory and appended as JSON lines to a
// file in the player's data folder. Events are accepted only once the SDK is initialised.
class AnalyticsService {
public:
    enum class ProgressionStatus { Start, Complete, Fail };
    enum class Kind { Custom, Progression };

    struct Event {
        std::int64_t localTimeUs = 0;  // engine clock, local time
        std::string time;              // the same, ISO-8601 local
        Kind kind = Kind::Custom;
        std::string name;  // custom events
        ProgressionStatus status = ProgressionStatus::Start;
        std::string progression;
        int score = 0;
    };

    struct Settings {
        // Unset: $XDG_DATA_HOME/coachline/analytics.jsonl, else ~/.local/share/coachline/...
        // Empty: memory only.
        std::optional<std::string> path;
        // CustomEvent throws, as a failing SDK would; lets the game's error guard be exercised.
        bool failCustomEvents = false;
    };

    AnalyticsService(Engine& engine, Settings settings);
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    static AnalyticsService& of(Engine& engine);
    static std::string defaultPath();

    void Initialize();
    bool isInitialized() const { return initializeCount_ > 0; }
    int initializeCount() const { return initializeCount_; }

    // Throws std::runtime_error before Initialize and when set to fail.
    void CustomEvent(const std::string& name);
    // The next n custom events fail as above (the runner's `analytics fail N`); progression
    // events, which the game sends unguarded, are not counted.
    void failNext(int n) { failNext_ = n; }
    int failsLeft() const { return failNext_; }
    // Before Initialize: nothing is recorded; one log line says so.
    void ProgressionEvent(ProgressionStatus status, const std::string& progressionName, int score);

    const std::vector<Event>& events() const { return events_; }
    // Forgets the events kept in memory (a file keeps its lines): a tool starting over.
    void clearEvents() { events_.clear(); }
    // The file events go to; empty when in memory only.
    const std::string& path() const { return path_; }

    static const char* statusName(ProgressionStatus s);
    static std::string isoLocal(std::int64_t localUs);
    static std::string toJsonLine(const Event& e);

private:
    void record(Event e);
    void writeLine(const std::string& line);

    Engine& engine_;
    Settings settings_;
    std::string path_;
    std::FILE* file_ = nullptr;
    bool fileFailed_ = false;
    int initializeCount_ = 0;
    int failNext_ = 0;
    std::vector<Event> events_;
};

} // namespace cl
