/*
 * Maps each driving action to a list of key names and keeps that mapping in an editable text file.
 * load starts from the defaults, then either writes them out through text when there is no file,
 * or lays the file over them with parse. Lines that parse rejects leave the action's earlier keys
 * in place, so a damaged file still gives usable controls. actionsFor answers the reverse
 * question, from a key to its actions. The two name tables and the key array are all indexed by
 * the value of KeyAction.
 */
#include "frontend/KeyBindings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace cl {

namespace {
// Same order as KeyAction, as is kLabels below: a new action needs its entry at the same position
// in both. A missing last entry would still compile and leave a null pointer. These names are also
// the file format, so changing one makes existing files report an unknown action.
constexpr const char* kNames[kKeyActionCount] = {
    "accelerator", "brake",     "steer_right", "steer_left", "handbrake", "back",  "camera", "fullscreen", "engine",
    "left_indicator", "right_indicator", "hazard", "headlights", "horn", "wiper", "radio", "pause"};
constexpr const char* kLabels[kKeyActionCount] = {
    "Accelerator", "Brake", "Steer right", "Steer left", "Handbrake", "Back", "Camera view", "Fullscreen",
    "Engine", "Left indicator", "Right indicator", "Hazard lights", "Headlights", "Horn", "Wiper", "Radio", "Pause"};

// The result is a view into the caller's text and lives no longer than it. The casts matter:
// isspace is undefined for negative char values, which UTF-8 bytes can be. Carriage returns count
// as space, so files with Windows line ends read the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

const char* keyActionName(KeyAction a) { return kNames[size_t(a)]; }
const char* keyActionLabel(KeyAction a) { return kLabels[size_t(a)]; }

std::optional<KeyAction> keyActionFromName(std::string_view name) {
    for (int i = 0; i < kKeyActionCount; ++i)
        if (sameKey(name, kNames[i])) return KeyAction(i);
    return std::nullopt;
}

KeyBindings KeyBindings::defaults() {
    KeyBindings b;
    auto set = [&](KeyAction a, std::vector<std::string> k) { b.keys_[size_t(a)] = std::move(k); };
    set(KeyAction::Accelerator, {"Up", "W"});
    set(KeyAction::Brake, {"Down", "S"});
    set(KeyAction::SteerRight, {"Right", "D"});
    set(KeyAction::SteerLeft, {"Left", "A"});
    set(KeyAction::Handbrake, {"Space"});
    set(KeyAction::Back, {"Escape"});
    set(KeyAction::Camera, {"C"});
    set(KeyAction::Fullscreen, {"F11"});
    set(KeyAction::Engine, {"Return", "I"});
    set(KeyAction::LeftIndicator, {"Z"});
    set(KeyAction::RightIndicator, {"X"});
    set(KeyAction::Hazard, {"G"});
    set(KeyAction::Headlights, {"L"});
    set(KeyAction::Horn, {"H"});
    set(KeyAction::Wiper, {"V"});
    set(KeyAction::Radio, {"M"});
    set(KeyAction::Pause, {"P"});
    return b;
}

// Works on the bindings already present and keeps going after a bad line. When two good lines name
// the same action, the later one wins.
int KeyBindings::parse(std::string_view text, const std::string& fileLabel, Log& log, const KnownKey& knownKey) {
    int skipped = 0;
    int lineNo = 0;
    auto bad = [&](const std::string& why) {
        log.line(fileLabel + ":" + std::to_string(lineNo) + ": " + why + "; line skipped");
        ++skipped;
    };
    while (!text.empty()) {
        ++lineNo;
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // With no newline left the remainder becomes empty and ends the loop, so a last line
        // without a line end is still read.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        // Only the first '=' splits the line, so "horn = =" offers "=" as the key name.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            bad("expected 'action = key, key', got '" + std::string(line) + "'");
            continue;
        }
        const std::string_view actionName = trim(line.substr(0, eq));
        const auto action = keyActionFromName(actionName);
        if (!action) {
            bad("unknown action '" + std::string(actionName) + "'");
            continue;
        }
        std::vector<std::string> keys;
        std::string_view rest = line.substr(eq + 1);
        std::string error;
        // Collects into a local list so that one bad key drops the whole line: "brake = Down, , S"
        // stops at the empty second name and brake keeps what it had. An empty right-hand side
        // fails the same way, so a line cannot leave an action without keys.
        while (true) {
            const size_t comma = rest.find(',');
            const std::string_view key = trim(rest.substr(0, comma));
            if (key.empty())
                error = "empty key name for '" + std::string(actionName) + "'";
            else if (knownKey && !knownKey(key))
                error = "unknown key '" + std::string(key) + "' for '" + std::string(actionName) + "'";
            if (!error.empty()) break;
            keys.emplace_back(key);
            if (comma == std::string_view::npos) break;
            rest = rest.substr(comma + 1);
        }
        if (!error.empty()) {
            bad(error);
            continue;
        }
        keys_[size_t(*action)] = std::move(keys);
    }
    return skipped;
}

KeyBindings KeyBindings::load(const std::string& path, Log& log, const KnownKey& knownKey) {
    KeyBindings b = defaults();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // A failure here is not checked by itself; the stream then fails to open and is reported
        // below.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        std::ofstream out(path);
        out << b.text();
        // Closing flushes the buffer, so a write that fails only at that point is seen by the test
        // that follows.
        out.close();
        if (!out) log.line(path + ": cannot write the default key bindings; using them unsaved");
        return b;
    }
    // A folder opens as a stream and reads as empty: say so rather than quietly use the defaults.
    if (!std::filesystem::is_regular_file(path, ec)) {
        log.line(path + (std::filesystem::is_directory(path, ec) ? ": is a folder" : ": is not a plain file") +
                 ", not key bindings; using the defaults");
        return b;
    }
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit on ss, not on in; it passes this test and all defaults stay.
    if (!in) {
        log.line(path + ": cannot read the key bindings; using the defaults");
        return b;
    }
    b.parse(ss.str(), path, log, knownKey);
    return b;
}

// Actions come out in KeyAction order. The break keeps an action from appearing twice when its
// list repeats the key in another case, such as "W, w".
std::vector<KeyAction> KeyBindings::actionsFor(std::string_view keyName) const {
    std::vector<KeyAction> out;
    for (int i = 0; i < kKeyActionCount; ++i)
        for (const auto& k : keys_[size_t(i)])
            if (sameKey(k, keyName)) {
                out.push_back(KeyAction(i));
                break;
            }
    return out;
}

// The header lines start with '#', so parse passes over them when the file is read back.
std::string KeyBindings::text() const {
    std::string s =
        "# Coachline keys: one 'action = Key, Key' a line. Keys are named as SDL names them\n"
        "# (Up, W, Space, Escape, F11, Left Shift, Keypad 8 ...). Delete this file to restore the defaults.\n";
    for (int i = 0; i < kKeyActionCount; ++i) {
        s += kNames[i];
        s += " = ";
        for (size_t k = 0; k < keys_[size_t(i)].size(); ++k) s += (k ? ", " : "") + keys_[size_t(i)][k];
        s += '\n';
    }
    return s;
}

std::string keyBindingsPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute path counts: "/data" gives "/data/coachline/keys.ini", while an empty or
    // relative value falls through to HOME. With HOME unset or empty too, the path is relative to
    // the working directory.
    if (xdg && *xdg == '/') return std::string(xdg) + "/coachline/keys.ini";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/coachline/keys.ini";
}

} // namespace cl
