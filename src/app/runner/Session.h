#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace cl {

// The most frames one run steps (--max-frames, `frames`, `wait`): about 190 days at 60 fps.
constexpr std::int64_t kMaxRunFrames = 1000000000;

// Everything a run of the game is set up from: the runner's flags, the windowed game's too.
struct Settings {
    std::string scene;          // build index, plan name or scene file; empty = 0
    int asIndex = -1;           // >= 0: the scene stands in for this build index of the plan
    std::string script;         // script file for the runner
    bool autopilot = false;     // drive the scene along its AutopilotRoute
    std::string contentRoot;    // empty = found by findContentRoot
    // The windowed game proper keeps the player's store and analytics in the player's data
    // folder; the tools (runner, scripts, screenshots) default to a temporary store and
    // analytics in memory, so they never touch the player's data.
    bool playerData = false;
    std::string planPath;       // empty = the content's scenes/plan.json
    std::string storePath;      // empty = the default above
    bool freshStore = false;    // start from an empty store (tests)
    std::string logPath;
    std::int64_t dtUs = 16667;  // 1/60 s
    std::int64_t maxFrames = -1;
    bool quiet = false;         // no log echo to standard error
    Clock::Mode clock = Clock::Mode::Stepped;
    std::optional<std::int64_t> localTimeUs;  // the local date-time at start; unset: the clock's own

    // Outside services.
    bool reachable = true;
    std::string versionText = "1.0";
    int memoryMb = -1;          // -1: the machine's
    std::string analyticsPath;  // empty = the default above; "-" = memory only
    std::string adGameId = "1234567";
    float adReadyDelay = 2.f;
    std::string adState;        // forced placement state, empty = natural
    std::string adOutcome;      // none, finish, skip, fail, never
    float adVideoSeconds = 5.f;
    bool openLinks = false;     // start the desktop's opener for links
    std::string audio = "null"; // default, null, loopback
};

// The data folder of the player: $XDG_DATA_HOME/coachline, else ~/.local/share/coachline.
std::string playerDataDir();

// One engine set up for play: types registered, store opened, services installed, the scene
// plan read and the first scene opened.
class Session {
public:
    explicit Session(Settings s);
    ~Session();

    // False with a message when the first scene or the plan cannot be read.
    bool start(std::string& error);
    void frame() { engine_->frame(settings_.dtUs); }
    Engine& engine() { return *engine_; }
    const Settings& settings() const { return settings_; }
    Settings& settings() { return settings_; }  // before start()

    // A file in this run's temporary folder, made on first use and removed with the session;
    // empty if no temporary folder can be made.
    std::string scratchFile(const std::string& name);

private:
    Settings settings_;
    std::string scratchDir_;
    std::unique_ptr<Engine> engine_;
};

// Resolves a --scene value against the plan: an index, a plan name, or a file. Returns the file
// and the build index (-1 for a file outside the plan); false if it names nothing.
bool resolveScene(Engine& e, const std::string& scene, std::string& file, int& index, std::string& error);

} // namespace cl
