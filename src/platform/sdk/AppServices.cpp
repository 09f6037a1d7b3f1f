/*
 * Handles what the game asks of its host system: quitting, opening links, memory size and the
 * sleep time-out. OpenURL checks the link, then either just records it or starts the opener
 * program and keeps its process id in children_. Those ids are collected without waiting at each
 * frame's end, before the next spawn and at destruction. The memory size is read once and
 * remembered, and a sleep time-out is only stored after a range check.
 */
#include "platform/sdk/AppServices.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

#include "platform/core/Engine.h"

// POSIX leaves this declaration to the program; it is passed on so that the opener inherits the
// environment.
extern char** environ;

namespace cl {

AppServices::AppServices(Engine& engine, Settings settings) : engine_(engine), settings_(std::move(settings)) {
    // Openers that have exited are collected once a frame, so none lingers as a zombie.
    engine_.addEndOfFrameHook([this] {
        if (!children_.empty()) reapOpeners(false);
    });
}

// Does not wait: an opener still running is left to carry on.
AppServices::~AppServices() { reapOpeners(false); }

AppServices& AppServices::of(Engine& engine) {
    if (auto* s = engine.service<AppServices>()) return *s;
    return engine.install(std::make_unique<AppServices>(engine, Settings{}));
}

void AppServices::Quit() { engine_.requestQuit(); }

bool AppServices::isOpenableLink(const std::string& url) {
    auto hasScheme = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;  // a scheme with nothing after it
        for (size_t i = 0; i < scheme.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != scheme[i]) return false;
        }
        return true;
    };
    if (!hasScheme("http://") && !hasScheme("https://") && !hasScheme("market://")) return false;
    // Whitespace and control characters never belong in a link; refusing them keeps a pasted
    // command line from looking like one.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool AppServices::OpenURL(const std::string& url) {
    if (!isOpenableLink(url)) {
        std::string shown = url;  // one log line, whatever the link holds
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        engine_.log().line("OpenURL: refused '" + shown + "': not an http, https or market link");
        return false;
    }
    engine_.log().line("OpenURL: " + url);
    // With openLinks off nothing is started, yet the link is recorded and the call succeeds, as it
    // would after a real start.
    if (!settings_.openLinks) {
        opened_.push_back(url);
        return true;
    }
    reapOpeners(false);
    // Spawned directly with the link as one argument: no shell ever sees it.
    std::vector<std::string> args{settings_.opener, url};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the spawn call
    // returns. The closing null marks the end of the list.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener reads from /dev/null, so it cannot take input from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, settings_.opener.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn call returns its error number instead of setting errno, hence strerror(rc) below.
    if (rc != 0) {
        engine_.log().line("OpenURL: could not start '" + settings_.opener + "' for " + url + ": " +
                           std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    opened_.push_back(url);
    return true;
}

void AppServices::reapOpeners(bool block) {
    for (auto it = children_.begin(); it != children_.end();) {
        int status = 0;
        pid_t r;
        do {
            r = waitpid(*it, &status, block ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        // Zero comes only from the non-blocking form and means the process is still running, so it
        // stays listed.
        if (r == 0) {
            ++it;
            continue;
        }
        if (r == *it && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            engine_.log().line("OpenURL: '" + settings_.opener + "' exited with status " +
                               std::to_string(WEXITSTATUS(status)));
        it = children_.erase(it);  // exited, or no longer ours to wait for
    }
}

int AppServices::systemMemorySize() {
    if (settings_.systemMemoryMB >= 0) return settings_.systemMemoryMB;
    if (memoryMB_ >= 0) return memoryMB_;
    // Set before reading, so a failure is remembered as 0 and neither read nor logged again.
    memoryMB_ = 0;
    std::ifstream in(settings_.meminfoPath);
    std::string line;
    while (in && std::getline(in, line)) {
        // A match at position 0 only, so this tests how the line begins.
        if (line.rfind("MemTotal:", 0) != 0) continue;
        std::istringstream fields(line.substr(9));
        long long kb = -1;
        std::string unit;
        fields >> kb >> unit;
        // The value is in kB and is rounded down to whole MB: "MemTotal: 16384000 kB" gives 16000.
        // Another unit or a negative number leaves the result at 0.
        if (fields && kb >= 0 && unit == "kB") memoryMB_ = int(kb / 1024);
        else
            engine_.log().line("AppServices: " + settings_.meminfoPath + ": unreadable MemTotal line '" + line +
                               "'; system memory reads 0 MB");
        return memoryMB_;
    }
    engine_.log().line("AppServices: " + settings_.meminfoPath + ": no MemTotal; system memory reads 0 MB");
    return memoryMB_;
}

void AppServices::setSleepTimeout(int value) {
    // Zero, positive values and the two special ones pass; -3 is refused and the previous value
    // stays.
    if (value < kSystemSetting) {
        engine_.log().line("AppServices: sleep time-out " + std::to_string(value) +
                           " is neither seconds, NeverSleep (-1) nor SystemSetting (-2); kept " +
                           std::to_string(sleepTimeout_));
        return;
    }
    sleepTimeout_ = value;
}

bool backPressed(Engine& engine) { return engine.input().GetKeyDown("Escape"); }

} // namespace cl
