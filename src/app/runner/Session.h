#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace cl {

// Everything a run of the game is set up from: the runner's flags, the windowed game's too.
struct Settings {
    std::string scene;          // build index, plan name or scene file; empty = 0
    std::string script;         // script file for the runner
    std::string contentRoot = "content";
    std::string storePath;      // empty = the player's data folder
    bool freshStore = false;    // start from an empty store (tests)
    std::string logPath;
    std::int64_t dtUs = 16667;  // 1/60 s
    std::int64_t maxFrames = -1;
    bool quiet = false;         // no log echo to standard error
    Clock::Mode clock = Clock::Mode::Stepped;

    // Outside services.
    bool reachable = true;
    std::string versionText = "1.0";
    int memoryMb = -1;          // -1: the machine's
    std::string analyticsPath;  // empty = the player's data folder; "-" = memory only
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

private:
    Settings settings_;
    std::unique_ptr<Engine> engine_;
};

// Resolves a --scene value against the plan: an index, a plan name, or a file. Returns the file
// and the build index (-1 for a file outside the plan); false if it names nothing.
bool resolveScene(Engine& e, const std::string& scene, std::string& file, int& index, std::string& error);

} // namespace cl
