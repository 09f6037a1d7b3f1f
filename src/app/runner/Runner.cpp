/*
 * Runs the headless player from command line to exit status. Flags fill a Settings, a Session is
 * built from it, and the script is loaded and its own flag lines applied before the session
 * starts. Then one of three modes plays: the autopilot, a plain run of frames, or the script.
 * Setup errors go to stderr and return 2.
 */
#include "app/runner/Runner.h"

#include <cstdio>

#include "app/runner/Autopilot.h"
#include "app/runner/Flags.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "platform/core/ContentRoot.h"

namespace cl {

int runnerMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "run") args.erase(args.begin());
    Settings s;
    std::vector<std::string> rest;
    std::string error;
    if (!parseFlags(args, s, rest, error)) {
        std::fprintf(stderr, "coachline run: %s\n", error.c_str());
        return 2;
    }
    // The first leftover word decides the outcome, so --help after an unknown flag is not reached.
    for (const auto& r : rest) {
        if (r == "--version") {
            std::printf("coachline %s\n", COACHLINE_VERSION);
            return 0;
        }
        if (r == "--help" || r == "-h") {
            std::printf("usage: coachline run [flags]\n"
                        "Plays a scene headless at a fixed frame time, following a script.\n%s"
                        "Exit status: 0 every expectation held, 1 one failed, 2 a bad flag or script.\n",
                        flagsHelp());
            return 0;
        }
        std::fprintf(stderr, "coachline run: unknown flag '%s' (see --help)\n", r.c_str());
        return 2;
    }
    // Must come before the Session is built, because the Session keeps its own copy of s and
    // starts from that content root.
    if (!findContentRoot(s.contentRoot, s.contentRoot, error)) {
        std::fprintf(stderr, "coachline run: %s\n", error.c_str());
        return 2;
    }
    if (s.autopilot && !s.script.empty()) {
        std::fprintf(stderr, "coachline run: --autopilot drives without a script; in a script, use its autopilot command\n");
        return 2;
    }
    // A negative maxFrames means no limit was given; a limit of 0 is kept and plays nothing.
    if (s.script.empty() && !s.autopilot && s.maxFrames < 0) s.maxFrames = 600;  // no script: play ten seconds

    Session session(s);
    // Read the script before starting, so a bad script stops before anything runs.
    ScriptPlayer player(session);
    if (!s.script.empty() && !player.load(s.script, error)) {
        std::fprintf(stderr, "coachline run: %s\n", error.c_str());
        return 2;
    }
    // A script may carry the flags it needs (`flag --ad-outcome finish`).
    std::vector<std::string> scriptRest;
    // These land in the session's copy of the settings, which start reads, so they must be in
    // place before it. The local s does not change: the choice of mode below still follows the
    // command line.
    if (!parseFlags(player.flagWords(), session.settings(), scriptRest, error) || !scriptRest.empty()) {
        std::fprintf(stderr, "coachline run: %s: flag line: %s\n", s.script.c_str(),
                     error.empty() ? ("unknown flag " + scriptRest.front()).c_str() : error.c_str());
        return 2;
    }
    if (!session.start(error)) {
        std::fprintf(stderr, "coachline run: %s\n", error.c_str());
        return 2;
    }
    if (s.autopilot) {
        // The level's own timer ends a run that goes wrong; --max-frames still bounds it.
        std::int64_t frames = 0;
        // Steps one frame for the autopilot; false tells it that no frame was stepped, because the
        // game quit or the limit was reached.
        auto step = [&] {
            if (session.engine().quitRequested() || (s.maxFrames >= 0 && frames >= s.maxFrames)) return false;
            session.frame();
            ++frames;
            return true;
        };
        AutopilotResult r;
        if (!runAutopilot(session.engine(), step, r, error)) {
            std::fprintf(stderr, "coachline run: %s\n", error.c_str());
            return 2;
        }
        // The whole run counts as one expectation, so the summary line has the same form as a
        // script's.
        std::printf("%s\n%d passed, %d failed\n", r.line().c_str(), r.cleared ? 1 : 0, r.cleared ? 0 : 1);
        return r.cleared ? 0 : 1;
    }
    if (s.script.empty()) {
        for (std::int64_t i = 0; i < s.maxFrames && !session.engine().quitRequested(); ++i) session.frame();
        // Passes the quit on once, after the last frame, as ScriptPlayer::run does for a script.
        if (session.engine().quitRequested()) session.engine().applicationQuit();
        std::printf("played %lld frames of scene %d\n", static_cast<long long>(session.engine().time().frameCount),
                    session.engine().activeScenePtr() ? session.engine().activeScenePtr()->buildIndex() : -1);
        std::printf("0 passed, 0 failed\n");
        return 0;
    }
    return player.run();
}

} // namespace cl
