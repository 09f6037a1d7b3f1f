/*
 * Reads the command line into Settings in one pass from left to right. parseFlags compares each
 * word with the known options; an option that needs a value takes the next word through a local
 * helper, and numeric ones go through number() for syntax and range. Words it does not know are
 * kept in order in `rest` for the caller to judge. It stops at the first error, with the settings
 * read so far already changed, and a repeated option overwrites its earlier value.
 */
#include "app/runner/Flags.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/runner/IsoTime.h"

namespace cl {

namespace {
// Both ends of the range are allowed. `out` is written even on failure, so callers use it only
// after a true return.
bool number(const std::string& flag, const std::string& v, double lo, double hi, double& out, std::string& error) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(v.c_str(), &end);
    // strtod stops at the first character it cannot use, so `5s` leaves *end at the s. An empty
    // text leaves it at the terminator, which is why that is tested apart; errno catches values
    // outside double's range. A NaN would slip through both range tests, since comparisons with it
    // are false, and isfinite stops it.
    if (v.empty() || *end || errno || !std::isfinite(out) || out < lo || out > hi) {
        error = flag + ": '" + v + "' is not a number from " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    return true;
}
} // namespace

// The lines join into one string literal, so the pointer stays valid for the whole run and must
// not be freed. An option added to parseFlags needs its line here by hand.
const char* flagsHelp() {
    return "  --scene S             build index, scene name of the plan, or scene file (default 0)\n"
           "  --as-index N          the scene stands in for build index N of the plan\n"
           "  --script FILE         follow this script (see docs/runner.md)\n"
           "  --autopilot           drive the scene's level along its AutopilotRoute and report the outcome\n"
           "  --dt SECONDS          frame time (default 1/60)\n"
           "  --max-frames N        stop after N frames (the runner fails if a script is cut short)\n"
           "  --store FILE          the store file (default: a temporary one; the windowed game\n"
           "                        played in its window: the player's data folder)\n"
           "  --fresh-store         start from an empty store (removes the store file first)\n"
           "  --log FILE            append the log to FILE as well\n"
           "  --quiet               do not echo the log to standard error\n"
           "  --content DIR         the content folder (default: next to the game, or where it is installed)\n"
           "  --plan FILE           the scene plan (default CONTENT/scenes/plan.json)\n"
           "  --offline             the internet is not reachable\n"
           "  --version-text T      the application's version text (default 1.0)\n"
           "  --memory-mb N         system memory size in MB (default: this machine's)\n"
           "  --analytics FILE      analytics log (default: memory only; the windowed game played\n"
           "                        in its window: the player's data folder; - for memory only)\n"
           "  --local-time T        the local date-time at start, YYYY-MM-DDTHH:MM[:SS]\n"
           "                        (default headless 2026-01-01T12:00:00, in a window the real one)\n"
           "  --ad-game-id ID       the advertising game identifier (default 1234567)\n"
           "  --ad-ready-delay S    seconds until the rewarded video is ready (default 2)\n"
           "  --ad-state STATE      force the placement state: ready, not-available, disabled, waiting, no-fill\n"
           "  --ad-outcome O        adverts end by themselves: finish, skip, fail, never (never ready)\n"
           "  --ad-video-seconds S  length of a rewarded video (default 5)\n"
           "  --open-links          open links with the desktop's opener (default: only log them)\n"
           "  --audio MODE          default, null or loopback (default null headless)\n";
}

bool parseFlags(const std::vector<std::string>& args, Settings& s, std::vector<std::string>& rest,
                std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word whatever it looks like, so `--scene --quiet` sets the scene to
        // `--quiet`. Advancing `i` makes the loop skip the value: for `--scene 3 --quiet`, i goes
        // from 0 to 1 here and the loop continues at 2. `a` still refers to the option, so
        // messages name it correctly.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        double d = 0;
        if (a == "--scene") {
            if (!value(s.scene)) return false;
        } else if (a == "--script") {
            if (!value(s.script)) return false;
        } else if (a == "--store") {
            if (!value(s.storePath)) return false;
        } else if (a == "--log") {
            if (!value(s.logPath)) return false;
        } else if (a == "--content") {
            if (!value(s.contentRoot)) return false;
        } else if (a == "--plan") {
            if (!value(s.planPath)) return false;
        } else if (a == "--analytics") {
            if (!value(s.analyticsPath)) return false;
        } else if (a == "--version-text") {
            if (!value(s.versionText)) return false;
        } else if (a == "--ad-game-id") {
            if (!value(s.adGameId)) return false;
        } else if (a == "--fresh-store") {
            s.freshStore = true;
        } else if (a == "--autopilot") {
            s.autopilot = true;
        } else if (a == "--quiet") {
            s.quiet = true;
        } else if (a == "--offline") {
            // The option is negative but the field positive, hence false.
            s.reachable = false;
        } else if (a == "--open-links") {
            s.openLinks = true;
        } else if (a == "--dt") {
            if (!value(v) || !number(a, v, 0.001, 0.25, d, error)) return false;
            // Kept as whole microseconds, rounded to the nearest: 0.0166667 gives 16667. The
            // smallest value allowed gives 1000, so this option cannot set a zero frame time.
            s.dtUs = std::llround(d * 1e6);
        } else if (a == "--max-frames") {
            if (!value(v) || !number(a, v, 0, double(kMaxRunFrames), d, error)) return false;
            // A fraction is dropped, so 10.9 gives 10.
            s.maxFrames = std::int64_t(d);
        } else if (a == "--as-index") {
            if (!value(v) || !number(a, v, 0, 1e6, d, error)) return false;
            // A fractional index is refused, not cut: 2.5 is an error and does not become 2. The
            // range check before it keeps the later cast within int.
            if (d != std::floor(d)) {
                error = a + ": '" + v + "' is not a whole number";
                return false;
            }
            s.asIndex = int(d);
        } else if (a == "--local-time") {
            // Parsed into a local first, so a bad date leaves the setting as it was.
            std::int64_t us = 0;
            if (!value(v)) return false;
            if (!parseIsoLocal(v, us)) {
                error = a + ": '" + v + "' is not a local date-time YYYY-MM-DDTHH:MM[:SS]";
                return false;
            }
            s.localTimeUs = us;
        } else if (a == "--memory-mb") {
            if (!value(v) || !number(a, v, 1, 1e7, d, error)) return false;
            s.memoryMb = int(d);
        } else if (a == "--ad-ready-delay") {
            if (!value(v) || !number(a, v, 0, 3600, d, error)) return false;
            s.adReadyDelay = float(d);
        } else if (a == "--ad-video-seconds") {
            if (!value(v) || !number(a, v, 0, 3600, d, error)) return false;
            s.adVideoSeconds = float(d);
        } else if (a == "--ad-state") {
            if (!value(s.adState)) return false;
            static const char* kStates[] = {"ready", "not-available", "disabled", "waiting", "no-fill"};
            bool ok = false;
            // The word is already in the settings when it is checked, so a refused one stays
            // there; after a false return the settings are not to be relied on.
            for (const char* k : kStates) ok = ok || s.adState == k;
            if (!ok) {
                error = "--ad-state: '" + s.adState + "' is not ready, not-available, disabled, waiting or no-fill";
                return false;
            }
        } else if (a == "--ad-outcome") {
            if (!value(s.adOutcome)) return false;
            if (s.adOutcome != "none" && s.adOutcome != "finish" && s.adOutcome != "skip" && s.adOutcome != "fail" &&
                s.adOutcome != "never") {
                error = "--ad-outcome: '" + s.adOutcome + "' is not none, finish, skip, fail or never";
                return false;
            }
        } else if (a == "--audio") {
            if (!value(s.audio)) return false;
            if (s.audio != "default" && s.audio != "null" && s.audio != "loopback") {
                error = "--audio: '" + s.audio + "' is not default, null or loopback";
                return false;
            }
        } else {
            // Not an error at this point. The value of an unknown option arrives as a word of its
            // own, so `--foo 3` adds two entries.
            rest.push_back(a);
        }
    }
    return true;
}

} // namespace cl
