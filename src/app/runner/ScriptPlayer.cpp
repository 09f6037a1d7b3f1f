#include "app/runner/ScriptPlayer.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/runner/Session.h"
#include "app/runner/UiCommands.h"
#include "platform/core/Codec.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PrefsStore.h"

namespace cl {

bool isQuoted(const std::string& w) { return w.size() >= 2 && w.front() == '"' && w.back() == '"'; }

std::string unquote(const std::string& w) {
    if (!isQuoted(w)) return w;
    std::string out;
    for (size_t i = 1; i + 1 < w.size(); ++i) {
        if (w[i] == '\\' && i + 2 < w.size()) ++i;
        out += w[i];
    }
    return out;
}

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
        } else if (line[i] == '[') {
            // A list value stays one word: [1, 2, 3].
            while (i < line.size() && line[i] != ']') w += line[i++];
            if (i == line.size()) {
                error = "unclosed [";
                return false;
            }
            w += line[i++];
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        }
        words.push_back(std::move(w));
    }
    return true;
}

bool ScriptPlayer::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return loadText(ss.str(), path, error);
}

namespace {
struct Shape {
    const char* name;
    size_t minWords, maxWords;  // counting the command itself
};
const Shape kShapes[] = {
    {"wait", 2, 2},   {"frames", 2, 2}, {"click", 2, 2}, {"press", 2, 2}, {"release", 2, 2},
    {"key", 2, 2},    {"tilt", 2, 2},   {"call", 4, 5},  {"set", 5, 5},   {"store", 5, 5},
    {"expect", 3, 6}, {"screenshot", 2, 2}, {"background", 1, 1}, {"foreground", 1, 1},
    {"load", 2, 2},   {"flag", 2, 3},
};
} // namespace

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
        if (l.words.empty()) continue;
        const Shape* shape = nullptr;
        for (const auto& s : kShapes)
            if (l.words[0] == s.name) shape = &s;
        if (!shape && !extra_.count(l.words[0])) {
            error = label + ":" + std::to_string(n) + ": unknown command '" + l.words[0] + "'";
            return false;
        }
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
    for (const Line& l : lines_)
        if (l.words[0] == "flag")
            for (size_t i = 1; i < l.words.size(); ++i) out.push_back(unquote(l.words[i]));
    return out;
}

bool ScriptPlayer::stepFrames(long n) {
    const Settings& s = session_.settings();
    for (long i = 0; i < n; ++i) {
        if (s.maxFrames >= 0 && frames_ >= s.maxFrames) {
            limitHit_ = true;
            return false;
        }
        if (frameStep_)
            frameStep_();
        else
            session_.frame();
        ++frames_;
        if (session_.engine().quitRequested()) return false;
    }
    return true;
}

void ScriptPlayer::check(const Line& l, bool ok, const std::string& what) {
    if (ok) {
        ++passed_;
        return;
    }
    ++failed_;
    std::printf("%s:%d: FAILED: %s\n", label_.c_str(), l.number, what.c_str());
    std::fflush(stdout);
}

static bool parseNumber(const std::string& w, double& out) {
    char* end = nullptr;
    out = std::strtod(w.c_str(), &end);
    return !w.empty() && *end == '\0' && std::isfinite(out);
}

static bool valuesMatch(const Value& got, const Value& want) {
    if (got.isNumber() && want.isNumber()) {
        const double a = got.asDouble(), b = want.asDouble();
        return std::abs(a - b) <= 1e-4 * std::max(1.0, std::abs(b));
    }
    if (got.kind == Value::Kind::Array && want.kind == Value::Kind::Array) {
        if (got.items.size() != want.items.size()) return false;
        for (size_t i = 0; i < got.items.size(); ++i)
            if (!valuesMatch(got.items[i], want.items[i])) return false;
        return true;
    }
    return got.toText() == want.toText();
}

// OBJECT COMPONENT -> the component, or an error.
static Component* findComponent(Engine& e, const std::string& path, const std::string& type, std::string& error) {
    GameObject* o = e.findPath(path);
    if (!o) {
        error = "no object '" + path + "' in the open scenes";
        return nullptr;
    }
    Component* c = o->GetComponentByTypeName(type);
    if (!c) error = "object '" + path + "' has no " + type;
    return c;
}

bool ScriptPlayer::expect(const Line& l, std::string& error) {
    Engine& e = session_.engine();
    const auto& w = l.words;
    const std::string& what = w[1];
    if (what == "store" && w.size() == 4) {
        const std::string key = unquote(w[2]);
        if (isQuoted(w[3])) {
            const std::string want = unquote(w[3]), got = e.store().GetString(key);
            check(l, got == want, "store \"" + key + "\" holds \"" + got + "\", expected \"" + want + "\"");
        } else {
            double want = 0;
            if (!parseNumber(w[3], want)) {
                error = "expect store: a number or a quoted text, not " + w[3];
                return false;
            }
            const int got = e.store().GetInt(key);
            check(l, got == long(want), "store \"" + key + "\" holds " + std::to_string(got) + ", expected " + w[3]);
        }
        return true;
    }
    if (what == "field" && w.size() == 6) {
        Component* c = findComponent(e, w[2], w[3], error);
        if (!c) return false;
        const FieldInfo* f = c->typeInfo()->field(w[4]);
        if (!f) {
            error = c->typeName() + " has no field '" + w[4] + "'";
            return false;
        }
        Value want;
        if (!parseValueText(w[5], want, error)) {
            // A bare word compares as text (an object's name).
            want = Value::text(w[5]);
        }
        const Value got = f->get(c->typeInfo()->self(c));
        check(l, valuesMatch(got, want),
              w[2] + " " + w[3] + "." + w[4] + " is " + got.toText() + ", expected " + want.toText());
        return true;
    }
    if (what == "active" && w.size() == 4) {
        if (w[3] != "true" && w[3] != "false") {
            error = "expect active: true or false";
            return false;
        }
        GameObject* o = e.findPath(w[2]);
        const bool want = w[3] == "true";
        const bool got = o && o->activeInHierarchy();
        check(l, got == want,
              o ? w[2] + " is " + (got ? "active" : "inactive") + ", expected " + (want ? "active" : "inactive")
                : "no object '" + w[2] + "' in the open scenes");
        return true;
    }
    if (what == "text" && w.size() == 4) {
        if (!isQuoted(w[3])) {
            error = "expect text: the text must be quoted";
            return false;
        }
        std::string got;
        if (!readWidgetText(e, w[2], got, error)) {
            check(l, false, error);
            error.clear();
            return true;
        }
        check(l, got == unquote(w[3]), w[2] + " shows \"" + got + "\", expected " + w[3]);
        return true;
    }
    if (what == "log" && w.size() == 3) {
        if (!isQuoted(w[2])) {
            error = "expect log: the line must be quoted";
            return false;
        }
        check(l, e.log().contains(unquote(w[2])), "no log line " + w[2]);
        return true;
    }
    if (what == "scene" && w.size() == 3) {
        double want = 0;
        if (!parseNumber(w[2], want)) {
            error = "expect scene: a build index";
            return false;
        }
        const int got = e.scenes().activeSceneIndex();
        check(l, got == int(want), "active scene is " + std::to_string(got) + ", expected " + w[2]);
        return true;
    }
    error = "unknown expectation 'expect " + what + "' or wrong number of words";
    return false;
}

bool ScriptPlayer::execute(const Line& l, std::string& error) {
    Engine& e = session_.engine();
    const auto& w = l.words;
    const std::string& cmd = w[0];
    if (auto it = extra_.find(cmd); it != extra_.end()) return it->second(l, error);
    if (cmd == "wait") {
        double s = 0;
        if (!parseNumber(w[1], s) || s < 0) {
            error = "wait: seconds must be a number >= 0";
            return false;
        }
        const double dt = double(session_.settings().dtUs) * 1e-6;
        stepFrames(long(std::ceil(s / dt - 1e-9)));
        return true;
    }
    if (cmd == "frames") {
        double n = 0;
        if (!parseNumber(w[1], n) || n < 0 || n != std::floor(n)) {
            error = "frames: a whole number >= 0";
            return false;
        }
        stepFrames(long(n));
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
            check(l, false, cmd + ": no object '" + w[1] + "' in the open scenes");
            return true;
        }
        std::string why;
        const bool ok = cmd == "click" ? clickWidget(e, *o, why) : holdInput(e, *o, cmd == "press", why);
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
    if (cmd == "set") {
        Component* c = findComponent(e, w[1], w[2], error);
        if (!c) return false;
        const FieldInfo* f = c->typeInfo()->field(w[3]);
        if (!f) {
            error = c->typeName() + " has no field '" + w[3] + "'";
            return false;
        }
        Value v;
        if (!parseValueText(w[4], v, error)) {
            error = "set: '" + w[4] + "' is not a value (numbers, true/false, \"text\", [lists])";
            return false;
        }
        LoadContext ctx;
        ctx.engine = &e;
        ctx.file = label_;
        ctx.object = [&e](const std::string& path) { return e.findPath(path); };
        std::string err = f->set(c->typeInfo()->self(c), v, ctx);
        if (!err.empty()) {
            error = "set " + w[3] + ": " + err;
            return false;
        }
        return true;
    }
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
    if (cmd == "expect") return expect(l, error);
    if (cmd == "flag") return true;  // applied before the session started
    if (cmd == "load") {
        std::string file;
        int index = -1;
        if (!resolveScene(e, unquote(w[1]), file, index, error)) return false;
        if (index >= 0)
            e.scenes().LoadScene(index);
        else
            e.scenes().LoadSceneFile(file, false, index);
        stepFrames(1);
        return true;
    }
    if (cmd == "background" || cmd == "foreground") {
        e.applicationPause(cmd == "background");
        return true;
    }
    if (cmd == "screenshot") {
        e.log().line("screenshot: only the windowed game takes screenshots; skipped " + w[1]);
        return true;
    }
    error = "unknown command '" + cmd + "'";
    return false;
}

int ScriptPlayer::run() {
    for (const Line& l : lines_) {
        std::string error;
        if (!execute(l, error)) {
            std::printf("%s:%d: %s\n", label_.c_str(), l.number, error.c_str());
            std::printf("%d passed, %d failed\n", passed_, failed_);
            return 2;
        }
        if (limitHit_) {
            ++failed_;
            std::printf("%s:%d: FAILED: the frame limit of %lld frames was reached\n", label_.c_str(), l.number,
                        static_cast<long long>(session_.settings().maxFrames));
            break;
        }
        if (session_.engine().quitRequested()) break;
    }
    std::printf("%d passed, %d failed\n", passed_, failed_);
    return failed_ ? 1 : 0;
}

} // namespace cl
