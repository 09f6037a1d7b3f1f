// coachline: the windowed game.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/runner/Flags.h"
#include "app/runner/Session.h"
#include "frontend/FrontendApp.h"
#include "frontend/GameWindow.h"

namespace {

const char* kUsage =
    "usage: coachline [flags] [--screenshot FILE.png --frames N] [--size WxH] [--keys FILE]\n"
    "  --screenshot FILE     render headless (SDL's offscreen driver) and write a PNG after N frames\n"
    "  --frames N            frames to play before the screenshot (default 1)\n"
    "  --size WxH            window size in points (default 1280x720)\n"
    "  --keys FILE           key bindings (default $XDG_CONFIG_HOME/coachline/keys.ini)\n";

bool parseSize(const std::string& s, int& w, int& h) {
    return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc), rest;
    cl::Settings settings;
    std::string error;
    if (!cl::parseFlags(args, settings, rest, error)) {
        std::fprintf(stderr, "coachline: %s\n%s%s", error.c_str(), kUsage, cl::flagsHelp());
        return 2;
    }
    cl::FrontendOptions fo;
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        const bool hasValue = i + 1 < rest.size();
        if (a == "--help" || a == "-h") {
            std::printf("%s%s", kUsage, cl::flagsHelp());
            return 0;
        } else if (a == "--screenshot" && hasValue) {
            fo.screenshot = rest[++i];
        } else if (a == "--frames" && hasValue) {
            fo.frames = std::atoi(rest[++i].c_str());
            if (fo.frames < 1) {
                std::fprintf(stderr, "coachline: --frames: '%s' is not a whole number of at least 1\n", rest[i].c_str());
                return 2;
            }
        } else if (a == "--size" && hasValue) {
            if (!parseSize(rest[++i], fo.size.x, fo.size.y)) {
                std::fprintf(stderr, "coachline: --size: '%s' is not WIDTHxHEIGHT (64 to 16384)\n", rest[i].c_str());
                return 2;
            }
        } else if (a == "--keys" && hasValue) {
            fo.keysPath = rest[++i];
        } else {
            std::fprintf(stderr, "coachline: unknown or incomplete flag '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    const bool display = cl::GameWindow::haveDisplay();
    if (!display && fo.screenshot.empty()) {
        std::fprintf(stderr,
                     "coachline: no display to open a window on; to play headless use "
                     "coachline-run --scene SCENE --script FILE (or --screenshot FILE.png here)\n");
        return 2;
    }
    fo.offscreen = !display || !fo.screenshot.empty();
    // Played in a window the local date-time is the real one; a screenshot run stays stepped so
    // it draws the same picture every time.
    if (fo.screenshot.empty()) settings.clock = cl::Clock::Mode::Real;
    const std::int64_t dtUs = 16667;  // one fixed 1/60 s game frame per drawn frame

    settings.dtUs = dtUs;
    if (!fo.offscreen && settings.audio == "null") settings.audio = "default";  // a window plays its sound
    cl::Session session(settings);
    if (!session.start(error)) {
        std::fprintf(stderr, "coachline: %s\n", error.c_str());
        return 1;
    }
    return cl::runFrontend(session.engine(), [&] { session.frame(); }, fo);
}
