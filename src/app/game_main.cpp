// coachline: the windowed game.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/runner/Flags.h"
#include "app/runner/Runner.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "frontend/FrontendApp.h"
#include "frontend/GameWindow.h"
#include "platform/core/ContentRoot.h"

namespace {

// Printed to stdout for --help and to stderr when a flag is refused. The defaults it quotes are
// put in place by main below, so a change to one needs a change to the other.
const char* kUsage =
    "usage: coachline [flags] [--screenshot FILE.png --frames N] [--size WxH] [--keys FILE]\n"
    "  --script FILE         play a runner script in the window, drawing every frame it steps;\n"
    "                        its `screenshot FILE` lines write PNGs; exit status and the closing\n"
    "                        `N passed, M failed` line are the runner's\n"
    "  --screenshot FILE     render headless (SDL's offscreen driver) and write a PNG after N frames;\n"
    "                        an OpenGL error or a missing picture is named and exits 1\n"
    "  --frames N            frames to play before the screenshot (default 1)\n"
    "  --size WxH            window size in points (default 1280x720)\n"
    "  --keys FILE           key bindings (default $XDG_CONFIG_HOME/coachline/keys.ini; scripts and\n"
    "                        screenshots use the default keys from a temporary folder)\n"
    "  --render-scale S      the 3D view's share of the window's pixels each way, 0.5 to 1, or auto:\n"
    "                        as large as holds 60 frames a second (default auto played, 1 for\n"
    "                        scripts and screenshots); the HUD is always drawn whole\n"
    "  --version             print the game's version\n"
    "Without a display (or with SDL_VIDEODRIVER=offscreen) scripts and screenshots render offscreen.\n";

// Both numbers must be read: "1280x720" converts two and passes, "1280" converts one and fails. w
// and h may already be overwritten when this returns false, so the caller must not go on with
// them.
bool parseSize(const std::string& s, int& w, int& h) {
    return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

// Pictures go where they are asked for, folders and all.
bool makeParentFolder(const std::string& file, std::string& error) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // A bare file name has no parent and needs no folder. create_directories returns false both
    // when the folder already exists and when it fails, so only ec tells the two apart.
    if (parent.empty() || std::filesystem::create_directories(parent, ec) || !ec) return true;
    error = "cannot make the folder " + parent.string() + " for " + file + ": " + ec.message();
    return false;
}

// Tools never read or write the player's key bindings: the defaults, from the run's own folder.
bool toolKeys(cl::Session& session, cl::FrontendOptions& fo, std::string& error) {
    // A path given with --keys is kept. An empty path after this line means the session had no
    // scratch folder to offer, and that is the failure reported.
    if (fo.keysPath.empty()) fo.keysPath = session.scratchFile("keys.ini");
    if (fo.keysPath.empty()) error = "no temporary folder for the key bindings; give --keys FILE";
    return !fo.keysPath.empty();
}

bool offscreenAsked() {
    const char* d = std::getenv("SDL_VIDEODRIVER");
    // getenv gives null for an unset variable, and a std::string must not be built from null, so d
    // is tested first.
    return d && std::string(d) == "offscreen";
}

// The script's run: the runner's, with every stepped frame drawn.
int playScript(cl::Settings settings, cl::FrontendOptions fo) {
    cl::Session session(settings);
    cl::ScriptPlayer player(session);
    std::string error;
    // Read the script before anything opens, so a bad one stops at once. --autopilot is the
    // one-line script that drives the level, to watch it in the window.
    const bool loaded = settings.script.empty() ? player.loadText("autopilot\n", "--autopilot", error)
                                                : player.load(settings.script, error);
    if (!loaded) {
        std::fprintf(stderr, "coachline: %s\n", error.c_str());
        return 2;
    }
    // Flag lines inside the script go into the session's settings before start, so that starting
    // sees them. Only the shared flags count here: a window flag such as --size ends up in
    // scriptRest and stops the run.
    std::vector<std::string> scriptRest;
    if (!cl::parseFlags(player.flagWords(), session.settings(), scriptRest, error) || !scriptRest.empty()) {
        // An empty error means the parsing itself succeeded, so the leftovers are what failed and
        // front() has an element to name.
        std::fprintf(stderr, "coachline: %s: flag line: %s\n", settings.script.c_str(),
                     error.empty() ? ("unknown flag " + scriptRest.front()).c_str() : error.c_str());
        return 2;
    }
    // The order matters: the scratch key file comes from a started session, and fo must hold its
    // path before FrontendApp is built from it.
    if (!session.start(error) || !toolKeys(session, fo, error)) {
        std::fprintf(stderr, "coachline: %s\n", error.c_str());
        return 2;
    }
    // Declared after the session, so it is destroyed first, while the engine it was given still
    // exists.
    cl::FrontendApp app(session.engine(), fo);
    if (!app.open(error)) {
        std::fprintf(stderr, "coachline: %s\n", error.c_str());
        return 2;
    }
    bool closedNoted = false;
    // A false return from scriptedFrame is taken as a closed window. Quitting is asked of the
    // engine rather than done here, and closedNoted keeps the message to one line if the step is
    // called again.
    player.setFrameStep([&] {
        if (app.scriptedFrame([&] { session.frame(); })) return;
        if (!closedNoted) {
            std::printf("%s: the window was closed; the script stops here\n", settings.script.c_str());
            closedNoted = true;
        }
        session.engine().requestQuit();
    });
    player.addCommand("screenshot", [&](const cl::ScriptPlayer::Line& l, std::string& err) {
        const std::string file = cl::unquote(l.words[1]);
        // The folder has to exist before the picture is written; err comes from whichever of the
        // two fails first.
        return makeParentFolder(file, err) && app.writeScreenshot(file, err);
    });
    const int code = player.run();
    // A script cut short by the player did not hold, whatever it had checked so far.
    return code == 0 && app.closed() ? 1 : code;
}

} // namespace

// Flags are read in two passes: cl::parseFlags takes those shared with the runner and leaves the
// others in rest for the loop below. Conflicts and a missing display are refused with status 2
// before a session exists; then either playScript or runFrontend plays the game.
int main(int argc, char** argv) {
    // `coachline run ...` is the headless runner, without a window.
    if (argc > 1 && std::string(argv[1]) == "run") return cl::runnerMain(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc), rest;
    cl::Settings settings;
    std::string error;
    if (!cl::parseFlags(args, settings, rest, error)) {
        std::fprintf(stderr, "coachline: %s\n%s%s", error.c_str(), kUsage, cl::flagsHelp());
        return 2;
    }
    cl::FrontendOptions fo;
    bool framesGiven = false, scaleGiven = false;
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        // A flag that lacks its value matches no branch and reaches the final else, hence "unknown
        // or incomplete". Each branch that takes a value steps i past it, so the messages print
        // rest[i].
        const bool hasValue = i + 1 < rest.size();
        if (a == "--help" || a == "-h") {
            std::printf("%s%s", kUsage, cl::flagsHelp());
            return 0;
        } else if (a == "--version") {
            std::printf("coachline %s\n", COACHLINE_VERSION);
            return 0;
        } else if (a == "--screenshot" && hasValue) {
            fo.screenshot = rest[++i];
        } else if (a == "--frames" && hasValue) {
            fo.frames = std::atoi(rest[++i].c_str());
            framesGiven = true;
            // atoi gives 0 for text that does not start with a number, so "abc" is refused here
            // too.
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
        } else if (a == "--render-scale" && hasValue) {
            const std::string v = rest[++i];
            char* end = nullptr;
            const float f = v == "auto" ? 0.f : std::strtof(v.c_str(), &end);
            // The test for "auto" comes first because end is still null then. Otherwise the whole
            // text must be a number: "0.75x" stops at the x and fails. The negated range also
            // refuses NaN, which strtof accepts and which fails every comparison.
            if (v != "auto" && (end == v.c_str() || *end != '\0' || !(f >= 0.5f && f <= 1.f))) {
                std::fprintf(stderr, "coachline: --render-scale: '%s' is not auto or a number from 0.5 to 1\n", v.c_str());
                return 2;
            }
            scaleGiven = true;
            // 0 stands for auto, which cannot clash with a given number since those start at 0.5.
            fo.renderScale = f;
        } else {
            std::fprintf(stderr, "coachline: unknown or incomplete flag '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (!cl::findContentRoot(settings.contentRoot, settings.contentRoot, error)) {
        std::fprintf(stderr, "coachline: %s\n", error.c_str());
        return 2;
    }
    // playScript loads the script whenever one is named, so --autopilot beside it would have no
    // effect.
    if (settings.autopilot && !settings.script.empty()) {
        std::fprintf(stderr, "coachline: --autopilot drives without a script; in a script, use its autopilot command\n");
        return 2;
    }
    const bool scripted = !settings.script.empty() || settings.autopilot;
    // framesGiven is needed because the value alone cannot tell an explicit "--frames 1" from the
    // default.
    if (scripted && (!fo.screenshot.empty() || framesGiven)) {
        std::fprintf(stderr, "coachline: --script takes its pictures with the script's screenshot command, "
                             "not --screenshot or --frames\n");
        return 2;
    }
    const bool display = cl::GameWindow::haveDisplay() && !offscreenAsked();
    if (!display && fo.screenshot.empty() && !scripted) {
        std::fprintf(stderr,
                     "coachline: no display to open a window on; to play headless use "
                     "coachline-run --scene SCENE --script FILE (or --screenshot FILE.png or --script FILE here)\n");
        return 2;
    }
    // A screenshot renders offscreen even where there is a display; a script does so only without
    // one.
    fo.offscreen = !display || !fo.screenshot.empty();
    if (scripted) {
        // The runner's run to the frame: its clock, its sound and its frame time; only drawn.
        fo.vsync = display;
        return playScript(settings, fo);
    }
    // Played in a window the local date-time is the real one and the player's data is used; a
    // screenshot run stays stepped so it draws the same picture every time, and is a tool.
    const bool played = fo.screenshot.empty();
    if (played) {
        settings.clock = cl::Clock::Mode::Real;
        settings.playerData = true;
        // An explicit --render-scale wins; without it, only a played game changes to auto.
        if (!scaleGiven) fo.renderScale = 0.f;
    }
    if (!fo.offscreen && settings.audio == "null") settings.audio = "default";  // a window plays its sound
    cl::Session session(settings);
    // A played run skips toolKeys, leaving keysPath empty unless --keys was given. For a
    // screenshot the folder is made now, so a bad path fails before any frame is played.
    const bool ready = session.start(error) &&
                       (played || (toolKeys(session, fo, error) && makeParentFolder(fo.screenshot, error)));
    if (!ready) {
        std::fprintf(stderr, "coachline: %s\n", error.c_str());
        return 1;
    }
    // A screenshot steps the runner's frame time; played, each frame steps the time it took.
    if (!fo.screenshot.empty()) fo.fixedFrameUs = settings.dtUs;
    // Set for played runs as well: the first frame has no earlier one to measure its time from.
    fo.firstFrameUs = settings.dtUs;
    return cl::runFrontend(session.engine(), [&](std::int64_t dtUs) { session.engine().frame(dtUs); }, fo);
}
