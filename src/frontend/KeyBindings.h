#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cl {

class Log;

// What a key can do. The first five hold the level's on-screen driving inputs; Back and Camera
// are the game's back key and camera key; Fullscreen switches the window; the rest press a
// button of the driving screen (KeyAction::Engine onwards, see DrivingInput).
enum class KeyAction {
    Accelerator, Brake, SteerRight, SteerLeft, Handbrake, Back, Camera, Fullscreen,
    Engine, LeftIndicator, RightIndicator, Hazard, Headlights, Horn, Wiper, Radio, Pause
};
inline constexpr int kKeyActionCount = 17;
inline constexpr int kFirstButtonAction = int(KeyAction::Engine);

// Name of the action in keys.ini: accelerator, brake, steer_right, steer_left, handbrake, back,
// camera, fullscreen, engine, left_indicator, right_indicator, hazard, headlights, horn, wiper,
// radio, pause.
const char* keyActionName(KeyAction a);
// What the action does, as the controls page lists it ("Left indicator").
const char* keyActionLabel(KeyAction a);
std::optional<KeyAction> keyActionFromName(std::string_view name);

// Keys for each action. Keys are named as SDL names them ("Up", "W", "Space", "Escape", "F11",
// "Left Shift"), compared without regard to case. keys.ini holds one `action = Key, Key` a line;
// '#' starts a comment. A line replaces that action's defaults; actions not in the file keep
// theirs. A malformed line is logged with the file and line number and skipped.
class KeyBindings {
public:
    using KnownKey = std::function<bool(std::string_view)>;

    static KeyBindings defaults();

    // Reads the text of a keys.ini (fileLabel names it in messages) over the current bindings.
    // `knownKey` tells real key names from typing errors; empty accepts any name. Returns the
    // number of lines skipped.
    int parse(std::string_view text, const std::string& fileLabel, Log& log, const KnownKey& knownKey = {});
    // Reads `path`; when it does not exist, writes the defaults there (creating its folder) so
    // the player has a file to edit. A file that cannot be read or written is logged; the
    // defaults then apply.
    static KeyBindings load(const std::string& path, Log& log, const KnownKey& knownKey = {});

    const std::vector<std::string>& keys(KeyAction a) const { return keys_[size_t(a)]; }
    // Every action bound to the key (a key may serve several).
    std::vector<KeyAction> actionsFor(std::string_view keyName) const;
    // The bindings in keys.ini form, with a header comment.
    std::string text() const;

private:
    std::array<std::vector<std::string>, kKeyActionCount> keys_;
};

// $XDG_CONFIG_HOME/coachline/keys.ini, else ~/.config/coachline/keys.ini.
std::string keyBindingsPath();

} // namespace cl
