/*
 * Merges keyboard, pad and stick into one held state per action and acts on its changes. Key and
 * pad events fire engine keys and button clicks at once, when an action's first source goes down
 * or its last goes up. Driving controls wait for apply(), which compares the held state with the
 * controls pressed earlier, so it has to run every frame.
 */
#include "frontend/DrivingInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/InputControl.h"

namespace cl {

namespace {
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

const char* DrivingInput::engineKey(KeyAction a) {
    switch (a) {
    case KeyAction::Back: return "Escape";
    case KeyAction::Camera: return "C";
    default: return nullptr;
    }
}

// The bindings keep their own spelling, so names are lowered here to match the set.
bool DrivingInput::held(KeyAction a) const {
    if (padHeld_[size_t(a)]) return true;
    for (const auto& k : bindings_.keys(a))
        if (heldKeys_.count(lower(k))) return true;
    return false;
}

DrivingInput::DrivingInput(Engine& e, KeyBindings bindings) : engine_(e), bindings_(std::move(bindings)) {
    Input::Legend legend;
    // The legend is built once from the bindings; an action without keys shows "-".
    for (int a = 0; a < kKeyActionCount; ++a) {
        std::string keys;
        for (const auto& k : bindings_.keys(KeyAction(a))) keys += (keys.empty() ? "" : ", ") + k;
        legend.emplace_back(keyActionLabel(KeyAction(a)), keys.empty() ? "-" : keys);
    }
    engine_.input().setKeyLegend(std::move(legend));
}

// Called only when an action turns from not held to held. Buttons click here and do nothing on
// release, while engine keys need both halves.
void DrivingInput::pressed(KeyAction a) {
    if (const char* ek = engineKey(a)) engine_.input().pressKey(ek);
    if (int(a) >= kFirstButtonAction) clickButton(a);
}

void DrivingInput::released(KeyAction a) {
    if (const char* ek = engineKey(a)) engine_.input().releaseKey(ek);
}

void DrivingInput::clickButton(KeyAction a) {
    // The names start at the first button action, so that action reads entry 0.
    const std::string_view name = kButtonNames[size_t(int(a) - kFirstButtonAction)];
    for (const auto& s : engine_.openScenes())
        for (const auto& o : s->objects())
            if (o->name() == name && !o->destroyRequested() && o->activeInHierarchy()) {
                std::string why;
                UiInput::of(engine_).click(*o, why);  // covered or not interactable: nothing
                // The search ends at the first active match even if the click was refused; a later
                // object of the same name is not tried.
                return;
            }
}

std::vector<KeyAction> DrivingInput::key(std::string_view keyName, bool down) {
    const std::string k = lower(keyName);
    const bool wasHeld = heldKeys_.count(k) != 0;
    if (down == wasHeld) return {};  // key repeat, or an up we never saw go down
    std::vector<KeyAction> actions = bindings_.actionsFor(keyName);
    // The state before the change is kept so that two keys on one action count as one hold: the
    // second key down presses nothing, and the first key up releases nothing.
    std::array<bool, kKeyActionCount> before{};
    for (KeyAction a : actions) before[size_t(a)] = held(a);
    if (down)
        heldKeys_.insert(k);
    else
        heldKeys_.erase(k);
    for (KeyAction a : actions) {
        const bool now = held(a);
        if (now && !before[size_t(a)]) pressed(a);
        if (!now && before[size_t(a)]) released(a);
    }
    return actions;
}

void DrivingInput::setPadHeld(KeyAction a, bool on) {
    const bool before = held(a);
    padHeld_[size_t(a)] = on;
    if (held(a) && !before) pressed(a);
    if (!held(a) && before) released(a);
}

void DrivingInput::setStick(float x) {
    // Values are not rescaled past the dead zone: 0.19 gives 0, while 0.2 gives 0.2. The sign then
    // sets both steering flags, so crossing the centre drops one side as it takes the other.
    stick_ = std::abs(x) < kStickDeadZone ? 0.f : std::clamp(x, -1.f, 1.f);
    padHeld_[size_t(KeyAction::SteerRight)] = stick_ > 0.f;
    padHeld_[size_t(KeyAction::SteerLeft)] = stick_ < 0.f;
}

void DrivingInput::releaseAll() {
    // Works on a copy because key() erases from the set, which would invalidate the iterator of a
    // loop over it.
    std::vector<std::string> keys(heldKeys_.begin(), heldKeys_.end());
    for (const auto& k : keys) key(k, false);
    // Clears the pad as well as the keys. Driving controls pressed earlier are let go at the next
    // apply().
    for (int a = 0; a < kKeyActionCount; ++a) setPadHeld(KeyAction(a), false);
    stick_ = 0.f;
}

// An object with the right name but no InputControl is passed over and the search goes on.
InputControl* DrivingInput::findControl(int action) const {
    const std::string_view name = kControlNames[size_t(action)];
    for (const auto& s : engine_.openScenes())
        for (const auto& o : s->objects())
            if (o->name() == name && !o->destroyRequested() && o->activeInHierarchy())
                if (auto* c = o->GetComponent<InputControl>()) return c;
    return nullptr;
}

void DrivingInput::apply() {
    for (int a = 0; a < kDrivingActions; ++a) {
        // Set only after a press that succeeded, so a refused press is tried again next frame, and
        // a control pressed by other means is not released here.
        Ref<InputControl>& bound = controls_[size_t(a)];
        if (held(KeyAction(a))) {
            // Held before the control showed (the intro) or after its object went: take it now.
            if (!bound)
                if (InputControl* c = findControl(a); c && c->press()) bound = c;
        } else if (bound) {
            bound->release();
            bound.reset();
        }
    }
    // The stick when it is out of its dead zone, else the steering keys.
    const float second = stick_ != 0.f ? stick_
                                       : (held(KeyAction::SteerRight) ? 1.f : 0.f) - (held(KeyAction::SteerLeft) ? 1.f : 0.f);
    // Both steering keys together cancel to 0, and a stick outside its dead zone overrides them.
    engine_.input().setSteer(second);
    engine_.input().setTilt(hasAccel_ ? accelTilt_ : 0.f);
}

} // namespace cl
