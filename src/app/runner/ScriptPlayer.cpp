/*
 * Reads a script, checks the form of every line, then carries the lines out in order against the
 * session's engine. loadText splits each line into words and checks the command name and word
 * count; run hands each stored line to execute. Two kinds of failure are kept apart: a badly
 * formed command returns false and ends the run with 2, while an expectation that does not hold is
 * counted by check and the script goes on. Commands that advance time go through stepFrames, which
 * keeps the frame limit across the whole script.
 */
#include "app/runner/ScriptPlayer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/runner/Autopilot.h"
#include "app/runner/Comparison.h"
#include "app/runner/Expectations.h"
#include "app/runner/IsoTime.h"
#include "app/runner/Lookup.h"
#include "app/runner/Session.h"
#include "app/runner/TransformFields.h"
#include "app/runner/UiCommands.h"
#include "platform/core/Codec.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/AppServices.h"
#include "platform/store/PrefsStore.h"

namespace cl {

// The size test keeps a lone quote mark from counting as both the opening and the closing one.
bool isQuoted(const std::string& w) { return w.size() >= 2 && w.front() == '"' && w.back() == '"'; }

// Drops the outer quotes and each escaping backslash, keeping the next character as it is: "a\"b"
// gives a"b, and \n gives a plain n. An unquoted word comes back unchanged, backslashes included.
std::string unquote(const std::string& w) {
    if (!isQuoted(w)) return w;
    std::string out;
    for (size_t i = 1; i + 1 < w.size(); ++i) {
        // The bound stops a backslash just before the closing quote from pulling that quote into
        // the text.
        if (w[i] == '\\' && i + 2 < w.size()) ++i;
        out += w[i];
    }
    return out;
}

// A blank or comment-only line succeeds with no words. A # starts a comment only where a word
// could begin, so a#b stays one word and a # inside quotes is kept.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            w += line[i++];
            bool closed = false;
            while (i < line.size()) {
                // Both characters are copied, so an escaped quote does not end the word; the
                // backslash stays for unquote to remove later.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    w += line[i++];
                    w += line[i++];
                    continue;
                }
                w += line[i];
                if (line[i++] == '"') {
                    closed = true;
                    break;
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
        } else if (line[i] == '[' || line[i] == '{') {
            // A list or record value stays one word, spaces and all: [1, 2, 3], {"ref": "A"}.
            std::vector<char> open;
            // Brackets inside quoted text are not counted, so {"ref": "a]"} closes where it
            // should.
            bool inText = false;
            while (i < line.size()) {
                const char c = line[i];
                w += line[i++];
                if (inText) {
                    if (c == '\\' && i < line.size()) w += line[i++];
                    else if (c == '"') inText = false;
                } else if (c == '"') {
                    inText = true;
                } else if (c == '[' || c == '{') {
                    open.push_back(c == '[' ? ']' : '}');
                    // Checked after the push: 32 open levels are accepted and the 33rd is refused.
                    if (open.size() > ScriptPlayer::kMaxValueDepth) {
                        error = "a value nested deeper than " + std::to_string(ScriptPlayer::kMaxValueDepth) + " levels";
                        return false;
                    }
                } else if (c == ']' || c == '}') {
                    // open cannot be empty here: the first character pushed an entry, and the loop
                    // ends as soon as the last one is popped.
                    if (c != open.back()) {
                        error = std::string("unbalanced ") + c;
                        return false;
                    }
                    open.pop_back();
                    if (open.empty()) break;
                }
            }
            // Also catches text left open inside the value, since its brackets are then never
            // closed. The message names the outermost bracket.
            if (!open.empty()) {
                error = std::string("unclosed ") + (open.front() == ']' ? "[" : "{");
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        }
        words.push_back(std::move(w));
    }
    return true;
}

bool ScriptPlayer::load(const std::string& path, std::string& error) {
    std::error_code ec;
    // On Linux a folder can be opened as a stream and fails only when read, so it is asked about
    // first to give a clear message. A missing path is not a folder and falls through to the open
    // below.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not a script";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    return loadText(ss.str(), path, error);
}

namespace {
// The word counts a built-in command accepts. execute indexes its words without checking the size
// again, so a minimum here must cover every word the command reads unconditionally. For call, 4 to
// 5 means the command, object, component, operation and an optional argument.
struct Shape {
    const char* name;
    size_t minWords, maxWords;  // counting the command itself
};
constexpr size_t kAnyLength = std::numeric_limits<size_t>::max();
const Shape kShapes[] = {
    {"wait", 2, 2},         {"frames", 2, 2},        {"click", 2, 2},      {"press", 2, 2},
    {"release", 2, 2},      {"key", 2, 2},           {"tilt", 2, 2},       {"call", 4, 5},
    {"set", 5, 5},          {"store", 5, 5},         {"expect", 3, kAnyLength},
    {"screenshot", 2, 2},   {"background", 1, 1},    {"foreground", 1, 1}, {"load", 2, 2},
    {"flag", 2, 3},         {"teleport", 5, 6},      {"quit", 1, 1},       {"clock", 3, 3},
    {"analytics", 2, 3},    {"autopilot", 1, 1},
};
} // namespace

// Replaces the lines of an earlier load but leaves the counts and the added commands alone. The
// whole text is checked for form before any command runs; values such as numbers and paths are
// looked at only in execute.
bool ScriptPlayer::loadText(const std::string& text, const std::string& label, std::string& error) {
    label_ = label;
    lines_.clear();
    std::istringstream in(text);
    std::string raw;
    int n = 0;
    while (std::getline(in, raw)) {
        ++n;
        Line l;
        l.number = n;
        std::string err;
        if (!splitScriptLine(raw, l.words, err)) {
            error = label + ":" + std::to_string(n) + ": " + err;
            return false;
        }
        // Blank lines are not stored, but n has already counted them, so messages give the line
        // number of the text itself.
        if (l.words.empty()) continue;
        const Shape* shape = nullptr;
        for (const auto& s : kShapes)
            if (l.words[0] == s.name) shape = &s;
        // Commands from addCommand must be registered before loading, or their lines are refused
        // as unknown.
        if (!shape && !extra_.count(l.words[0])) {
            error = label + ":" + std::to_string(n) + ": unknown command '" + l.words[0] + "'";
            return false;
        }
        // An added command that shares a name with a built-in one still obeys its word counts; one
        // with a new name gets no count check.
        if (shape && (l.words.size() < shape->minWords || l.words.size() > shape->maxWords)) {
            error = label + ":" + std::to_string(n) + ": wrong number of words for '" + l.words[0] + "'";
            return false;
        }
        lines_.push_back(std::move(l));
    }
    return true;
}

std::vector<std::string> ScriptPlayer::flagWords() const {
    std::vector<std::string> out;
    // The flag lines join into one list, as if typed on a single command line: `flag --ad-outcome
    // finish` adds two words.
    for (const Line& l : lines_)
        if (l.words[0] == "flag")
            for (size_t i = 1; i < l.words.size(); ++i) out.push_back(unquote(l.words[i]));
    return out;
}

bool ScriptPlayer::stepFrames(std::int64_t n) {
    const Settings& s = session_.settings();
    for (std::int64_t i = 0; i < n; ++i) {
        if (session_.engine().quitRequested()) return false;
        // The limit is hit only when a further frame is wanted. With a limit of 600, a script that
        // steps exactly 600 frames passes, and asking for one more sets limitHit_, which run turns
        // into a failure.
        if (s.maxFrames >= 0 && frames_ >= s.maxFrames) {
            limitHit_ = true;
            return false;
        }
        if (frameStep_)
            frameStep_();
        else
            session_.frame();
        ++frames_;
    }
    return true;
}

// Counts one result and prints only failures. It never stops the script, so later expectations
// still get their turn.
void ScriptPlayer::check(const Line& l, bool ok, const std::string& what) {
    if (ok) {
        ++passed_;
        return;
    }
    ++failed_;
    std::printf("%s:%d: FAILED: %s\n", label_.c_str(), l.number, what.c_str());
    // Output to a pipe is buffered; flushing shows the failure at once, even if the game later
    // ends abruptly.
    std::fflush(stdout);
}

// A number word that fits a double (1e309 does not).
static bool parseNumber(const std::string& w, double& out) {
    // strtod stops at the first character it cannot use, so the end test refuses 12px. It also
    // reads inf and nan, which isfinite refuses, and an empty word would pass the end test, hence
    // the separate check.
    char* end = nullptr;
    out = std::strtod(w.c_str(), &end);
    return !w.empty() && *end == '\0' && std::isfinite(out);
}

// Carries out one line. False with a message means the line could not be obeyed and ends the run;
// a check that fails still returns true.
bool ScriptPlayer::execute(const Line& l, std::string& error) {
    Engine& e = session_.engine();
    const auto& w = l.words;
    const std::string& cmd = w[0];
    // Added commands come first, so one named screenshot replaces the built-in that only logs.
    if (auto it = extra_.find(cmd); it != extra_.end()) return it->second(l, error);
    if (cmd == "wait" || cmd == "frames") {
        // Counts beyond what any run steps are refused like negative ones, never cut to nothing.
        const double dt = double(session_.settings().dtUs) * 1e-6;
        double v = 0;
        const bool number = parseNumber(w[1], v) && v >= 0;
        // A wait rounds up to whole frames: with 20000 microseconds a frame, wait 1.01 is 50.5
        // frames and steps 51. The 1e-9 keeps a rounding error just above 50 from adding a frame
        // to wait 1.
        const double count = cmd == "wait" ? std::ceil(v / dt - 1e-9) : v;
        // The size is compared while count is still a double, because converting one too large for
        // the integer type is undefined.
        if (!number || count > double(kMaxRunFrames) || (cmd == "frames" && v != std::floor(v))) {
            error = cmd == "wait" ? "wait: seconds must be a number from 0 to " +
                                        std::to_string(std::int64_t(double(kMaxRunFrames) * dt)) + ", not " + w[1]
                                  : "frames: a whole number from 0 to " + std::to_string(kMaxRunFrames) + ", not " + w[1];
            return false;
        }
        // The result is not needed here: run looks at limitHit_ and the quit request after every
        // line.
        stepFrames(std::int64_t(count));
        return true;
    }
    if (cmd == "key") {
        e.input().tapKey(w[1]);
        return true;
    }
    if (cmd == "tilt") {
        double v = 0;
        if (!parseNumber(w[1], v)) {
            error = "tilt: a number from -1 to 1";
            return false;
        }
        e.input().setTilt(float(v));
        return true;
    }
    if (cmd == "click" || cmd == "press" || cmd == "release") {
        GameObject* o = e.findPath(w[1]);
        if (!o) {
            // A missing object is a failed check here, so the script goes on; call, set and
            // teleport treat it as a bad command and stop.
            check(l, false, cmd + ": no object '" + w[1] + "' in the open scenes");
            return true;
        }
        std::string why;
        const bool ok = cmd == "click" ? clickWidget(e, *o, why) : holdInput(e, *o, cmd == "press", why);
        // Only a failure is counted; a click that works does not add to the passed total.
        if (!ok) check(l, false, cmd + " " + w[1] + ": " + why);
        return true;
    }
    if (cmd == "call") {
        Component* c = findComponent(e, w[1], w[2], error);
        if (!c) return false;
        const OpInfo* op = c->typeInfo()->op(w[3]);
        if (!op) {
            error = c->typeName() + " has no operation '" + w[3] + "'";
            return false;
        }
        Arg arg;
        // The operation's declared argument kind decides how the word is read: an object path is
        // looked up in the open scenes, and other kinds are parsed from the unquoted text. An
        // operation that needs an argument is refused without one before it is called.
        if (w.size() == 5) {
            if (op->arg == ArgKind::Object) {
                GameObject* target = e.findPath(w[4]);
                if (!target) {
                    error = "call: no object '" + w[4] + "'";
                    return false;
                }
                arg = Ref<GameObject>(target);
            } else if (!parseArg(unquote(w[4]), op->arg, arg)) {
                error = "call: '" + w[4] + "' is not " + argKindName(op->arg) + " for " + w[3];
                return false;
            }
        } else if (op->arg != ArgKind::None) {
            error = "call: " + w[3] + " takes " + argKindName(op->arg);
            return false;
        }
        return e.callOperation(*c, w[3], arg, &error);
    }
    if (cmd == "autopilot") {
        AutopilotResult r;
        // Stepping through stepFrames makes the autopilot's frames count toward the script's limit
        // and use the windowed game's frame step when one is set.
        if (!runAutopilot(e, [this] { return stepFrames(1); }, r, error)) return false;
        std::printf("%s\n", r.line().c_str());
        std::fflush(stdout);
        check(l, r.cleared, r.line());
        return true;
    }
    if (cmd == "set") return set(l, error);
    if (cmd == "teleport") return teleport(l, error);
    if (cmd == "store") {
        if (w[1] != "set" || (w[3] != "int" && w[3] != "text")) {
            error = "store set KEY int|text VALUE";
            return false;
        }
        const std::string key = unquote(w[2]);
        if (w[3] == "int") {
            Arg a;
            if (!parseArg(w[4], ArgKind::Int, a)) {
                error = "store set: '" + w[4] + "' is not an integer";
                return false;
            }
            e.store().SetInt(key, std::get<int>(a));
        } else {
            e.store().SetString(key, unquote(w[4]));
        }
        return true;
    }
    if (cmd == "expect") {
        ExpectResult r;
        // False is an expectation that could not be evaluated and ends the script; one that was
        // evaluated but did not hold goes to check.
        if (!evaluateExpectation(e, w, analyticsMark_, r, error)) return false;
        check(l, r.held, r.what);
        return true;
    }
    if (cmd == "flag") return true;  // applied before the session started
    if (cmd == "load") {
        std::string file;
        int index = -1;
        if (!resolveScene(e, unquote(w[1]), file, index, error)) return false;
        // resolveScene leaves the index at -1 for a file outside the plan, which can then be
        // loaded only by its path.
        if (index >= 0)
            e.scenes().LoadScene(index);
        else
            e.scenes().LoadSceneFile(file, false, index);
        // The next line runs one frame after the load was asked for, and that frame counts toward
        // the limit.
        stepFrames(1);
        return true;
    }
    if (cmd == "background" || cmd == "foreground") {
        e.applicationPause(cmd == "background");
        return true;
    }
    if (cmd == "quit") {
        AppServices::of(e).Quit();
        return true;
    }
    if (cmd == "clock") return clock(l, error);
    if (cmd == "analytics") {
        AnalyticsService& a = AnalyticsService::of(e);
        double n = 0;
        if (w[1] == "mark" && w.size() == 2) {
            // Stores how many events exist now, so later expectations can tell newer events from
            // older ones.
            analyticsMark_ = a.events().size();
        } else if (w[1] == "fail" && w.size() == 3 && parseNumber(w[2], n) && n >= 0 && n <= 1e6 && n == std::floor(n)) {
            a.failNext(int(n));
        } else {
            error = "analytics mark, or analytics fail N (a whole number from 0 to 1000000)";
            return false;
        }
        return true;
    }
    if (cmd == "screenshot") {
        // Counts as neither passed nor failed, so a script written for the windowed game also
        // plays headless.
        e.log().line("screenshot: only the windowed game takes screenshots; skipped " + w[1]);
        return true;
    }
    // loadText has already refused unknown names, so this is reached only if kShapes gains a
    // command that has no branch above.
    error = "unknown command '" + cmd + "'";
    return false;
}

bool ScriptPlayer::set(const Line& l, std::string& error) {
    Engine& e = session_.engine();
    const auto& w = l.words;
    Value v;
    // The value is parsed before anything is looked up, so a bad value is reported even when the
    // object is missing too.
    if (!parseScriptValue(w[4], v, error)) {
        error = "set: " + error;
        return false;
    }
    // Transform fields have their own writer and skip the component lookup and field table used
    // below.
    if (w[2] == "Transform") {
        GameObject* o = findObject(e, w[1], error);
        return o && writeTransformField(o->transform(), w[3], v, error);
    }
    Component* c = findComponent(e, w[1], w[2], error);
    if (!c) return false;
    const FieldInfo* f = c->typeInfo()->field(w[3]);
    if (!f) {
        error = c->typeName() + " has no field '" + w[3] + "'";
        return false;
    }
    // Gives the field's setter what it needs to resolve a value that names an object, such as
    // {"ref": "A"}, by its path in the open scenes.
    LoadContext ctx;
    ctx.engine = &e;
    ctx.file = label_;
    ctx.object = [&e](const std::string& path) { return e.findPath(path); };
    // The setter reports through its text: empty means the field was written.
    std::string err = f->set(c->typeInfo()->self(c), v, ctx);
    if (!err.empty()) {
        error = "set " + w[3] + ": " + err;
        return false;
    }
    return true;
}

bool ScriptPlayer::teleport(const Line& l, std::string& error) {
    Engine& e = session_.engine();
    const auto& w = l.words;
    GameObject* o = findObject(e, w[1], error);
    if (!o) return false;
    Rigidbody* body = o->GetComponent<Rigidbody>();
    if (!body) {
        error = "teleport: object '" + w[1] + "' has no Rigidbody";
        return false;
    }
    // Far beyond any level, floats lose the centimetres physics needs.
    constexpr double kFarthest = 1e6;
    double x[4] = {0, 0, 0, 0};
    // Every number is checked before the body moves, so a bad one leaves it where it was. Word 2
    // goes to x[0], and the optional yaw, word 5, to x[3].
    for (size_t i = 2; i < w.size(); ++i)
        if (!parseNumber(w[i], x[i - 2]) || std::abs(x[i - 2]) > kFarthest) {
            error = "teleport OBJECT X Y Z [YAW]: '" + w[i] + "' is not a number from -1000000 to 1000000";
            return false;
        }
    Transform& t = body->transform();
    // Without YAW the body keeps its rotation; with it the whole rotation is replaced, not added
    // to.
    const glm::quat rot = w.size() == 6 ? yawDegrees(float(x[3])) : t.rotation();
    t.setPositionAndRotation(glm::vec3(float(x[0]), float(x[1]), float(x[2])), rot);
    // Clearing both velocities keeps the body from carrying its old motion into the new place.
    body->setVelocity(glm::vec3(0.f));
    body->setAngularVelocity(glm::vec3(0.f));
    return true;
}

bool ScriptPlayer::clock(const Line& l, std::string& error) {
    Clock& c = session_.engine().clock();
    const auto& w = l.words;
    if (w[1] == "set") {
        std::int64_t at = 0;
        if (!parseIsoLocal(unquote(w[2]), at)) {
            error = "clock set: '" + w[2] + "' is not a local date-time YYYY-MM-DDTHH:MM[:SS]";
            return false;
        }
        // The clock is moved by a difference, not set: at 10:00, a set to 12:30 the same day
        // shifts it by 9000000000 microseconds.
        c.shiftLocal(at - c.localNowUs());
        return true;
    }
    double s = 0;
    // The bound also keeps the conversion below in range: 3.2e9 seconds is 3.2e15 microseconds,
    // well within 64 bits.
    if (w[1] != "move" || !parseNumber(w[2], s) || std::abs(s) > kMaxClockMoveSeconds) {
        error = "clock set YYYY-MM-DDTHH:MM[:SS], or clock move SECONDS (at most " +
                std::to_string(std::int64_t(kMaxClockMoveSeconds)) + " either way)";
        return false;
    }
    // Seconds become whole microseconds, rounded to the nearest; move -90.5 shifts by -90500000.
    c.shiftLocal(std::llround(s * 1e6));
    return true;
}

int ScriptPlayer::run() {
    Engine& e = session_.engine();
    bool quitTold = false;
    for (const Line& l : lines_) {
        std::string error;
        // A bad command wins over failed expectations: the totals so far are printed, but the
        // status is 2.
        if (!execute(l, error)) {
            std::printf("%s:%d: %s\n", label_.c_str(), l.number, error.c_str());
            std::printf("%d passed, %d failed\n", passed_, failed_);
            return 2;
        }
        // Reaching the limit adds one failure and ends the script, so the lines after it are not
        // run.
        if (limitHit_) {
            ++failed_;
            std::printf("%s:%d: FAILED: the frame limit of %lld frames was reached\n", label_.c_str(), l.number,
                        static_cast<long long>(session_.settings().maxFrames));
            break;
        }
        // The request can still be set on later lines; quitTold keeps applicationQuit to a single
        // call.
        if (e.quitRequested() && !quitTold) {
            // What a quitting game does: every component hears of it (the analytics report the
            // player leaving). Later lines still check; they step no frames.
            quitTold = true;
            e.applicationQuit();
            std::printf("%s:%d: the game quit; later lines step no frames\n", label_.c_str(), l.number);
        }
    }
    std::printf("%d passed, %d failed\n", passed_, failed_);
    return failed_ ? 1 : 0;
}

} // namespace cl
