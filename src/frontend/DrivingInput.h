#pragma once
#include <array>
#include <set>
#include <string>
#include <string_view>

#include "frontend/KeyBindings.h"
#include "platform/core/Object.h"

namespace cl {

class Engine;
class InputControl;

// Turns held keys and gamepad inputs into what the game reads: the level's on-screen driving
// controls, the engine's back key ("Escape") and camera key ("C"), and the steering tilt.
//
// The driving controls are found by object name, the convention the level scenes follow:
//   "Accelerator", "Brake", "SteerRight", "SteerLeft", "Handbrake"
// (the level controller's `controls` entries 0 to 4), each carrying an InputControl. Only an
// active one is pressed; the first in scene order wins. A control is pressed once when its
// action is held by any source (or, if held earlier, as soon as the control shows) and released
// when no source holds it any more; between those two moments the keys leave it alone, so they
// never fight with a finger on the same control.
//
// The other button actions (KeyAction::Engine onwards) click the driving screen's button of that
// name when their key goes down, through the same hit test as a touch, so a hidden or covered
// button does not answer:
//   "EngineButton", "LeftIndicator", "RightIndicator", "Hazard", "Lights", "Horn", "Wiper",
//   "Radio", "PauseButton".
// The bindings are also handed to the engine (Input::keyLegend) for the controls page.
//
// Tilt is the device's accelerometer (0 without one). The second steering device, which steers
// in every scheme beside the on-screen wheel or the tilt, is the gamepad's left stick when it is
// out of its dead zone, else the steering keys (-1, 0 or 1); in the buttons scheme the same keys
// and stick also hold the steering buttons.
class DrivingInput {
public:
    static constexpr int kDrivingActions = 5;  // KeyAction::Accelerator .. Handbrake
    static constexpr std::array<const char*, kDrivingActions> kControlNames = {
        "Accelerator", "Brake", "SteerRight", "SteerLeft", "Handbrake"};
    static constexpr float kStickDeadZone = 0.2f;

    static constexpr std::array<const char*, kKeyActionCount - kFirstButtonAction> kButtonNames = {
        "EngineButton", "LeftIndicator", "RightIndicator", "Hazard", "Lights", "Horn", "Wiper", "Radio", "PauseButton"};

    DrivingInput(Engine& e, KeyBindings bindings);

    // A key went down or up (SDL's key name). Returns the actions it serves, so the window can
    // handle Fullscreen itself.
    std::vector<KeyAction> key(std::string_view keyName, bool down);
    // Gamepad: the triggers and buttons hold driving actions; the stick steers.
    void setPadHeld(KeyAction a, bool held);
    void setStick(float x);  // -1 .. 1; inside the dead zone counts as centred
    void setAccelerometerTilt(float t) { accelTilt_ = t, hasAccel_ = true; }
    // Focus lost: every held key counts as released (the window never sees their key-up).
    void releaseAll();

    // Once a frame before the engine steps: presses and releases the controls, sets the tilt.
    void apply();

    bool held(KeyAction a) const;
    const KeyBindings& bindings() const { return bindings_; }

private:
    static const char* engineKey(KeyAction a);
    InputControl* findControl(int action) const;
    // The action went down: the engine's key, or a click on its button.
    void pressed(KeyAction a);
    void released(KeyAction a);
    void clickButton(KeyAction a);

    Engine& engine_;
    KeyBindings bindings_;
    std::set<std::string> heldKeys_;  // lower-case key names
    std::array<bool, kKeyActionCount> padHeld_{};
    std::array<Ref<InputControl>, kDrivingActions> controls_{};
    float stick_ = 0.f;
    float accelTilt_ = 0.f;
    bool hasAccel_ = false;
};

} // namespace cl
