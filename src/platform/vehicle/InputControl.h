#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PointerHandler.h"

namespace cl {

// An on-screen driving input (accelerator, brake, steering, handbrake) on a button object. It is
// pressed while a pointer that went down on it stays down and over it; releasing the pointer or
// sliding it off ends the hold, and sliding back on does not start a new one. It reports a press
// only while the component is enabled, its object is active in the hierarchy and the object's
// Button, if any, is interactable; disabling it or hiding its object drops every hold, so it
// never comes back pressed by itself. Several pointers may hold several controls at once.
//
// press()/release() are the runner's hold, beside the pointers and under the same rules.
class InputControl : public Component, public PointerHandler {
public:
    static void bind(Binder<InputControl>& b);

    bool pressed() const;
    float value() const { return pressed() ? 1.f : 0.f; }
    // Forgets every hold: a pointer still down stays unpressed until it is lifted and pressed anew.
    void clearPressed();

    // A scripted hold; false (with the reason) when the rules refuse it.
    bool press();
    bool press(std::string& why);
    void release() { scripted_ = false; }
    // Whether a press would be taken now; why says what stops it.
    bool canPress(std::string* why = nullptr) const;

    bool acceptsPointer() const override { return canPress(); }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override { holds_.up(e.pointerId); }
    void OnPointerCancel(int id) override { holds_.up(id); }
    void OnDisable() override { clearPressed(); }
    // A finger lifted while the game was in the background never reports its release.
    void OnApplicationPause(bool paused) override {
        if (paused) clearPressed();
    }

private:
    PressTracker holds_;
    bool scripted_ = false;
};

} // namespace cl
