#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace cl {

class Engine;

// How the device reaches the internet, as the menus and the rewind offer ask before requesting
// a video.
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// The application services the game reaches outside itself: quitting, opening a link in the
// desktop's browser or store, reachability, the version text, the memory size and the display's
// sleep time-out. Runs are deterministic: whatever the host cannot promise (the network, the
// memory size) is a setting the runner fills.
class AppServices {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    struct Settings {
        // Program that opens a link, found on PATH; the link is its one and only argument.
        std::string opener = "xdg-open";
        // Off (the default, as in every headless run): links are only recorded and logged.
        bool openLinks = false;
        NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        std::string version = "1.0";
        // Megabytes; negative: read MemTotal from /proc/meminfo.
        int systemMemoryMB = -1;
        std::string meminfoPath = "/proc/meminfo";
    };

    AppServices(Engine& engine, Settings settings);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The engine's instance, installed with default settings on first use.
    static AppServices& of(Engine& engine);

    const Settings& settings() const { return settings_; }

    void Quit();

    // Opens an http, https or market link. Anything else is refused with one log line. Returns
    // whether the link was opened (or, headless, recorded).
    bool OpenURL(const std::string& url);
    // Links accepted so far, in order (headless or not).
    const std::vector<std::string>& openedLinks() const { return opened_; }
    // Collects openers that have exited; with block, waits for all of them.
    void reapOpeners(bool block);

    NetworkReachability internetReachability() const { return settings_.reachability; }
    void setInternetReachability(NetworkReachability r) { settings_.reachability = r; }
    const std::string& version() const { return settings_.version; }
    int systemMemorySize();

    // Seconds before the display dims, or kNeverSleep / kSystemSetting. The windowed front end
    // reads it every frame and keeps the screen saver off for kNeverSleep.
    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int value);

    static bool isOpenableLink(const std::string& url);

private:
    Engine& engine_;
    Settings settings_;
    std::vector<std::string> opened_;
    std::vector<pid_t> children_;
    int sleepTimeout_ = kSystemSetting;
    int memoryMB_ = -1;
};

// The back key of phones: Escape on the engine's keyboard input, down for this frame.
bool backPressed(Engine& engine);

} // namespace cl
