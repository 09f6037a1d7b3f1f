#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cl {

// A drop-down choice (the pause panel's control scheme). A click on it opens its list; the list
// lies just below it (above, when it would leave the canvas), one row per option, each row as
// tall and wide as the drop-down, drawn and touched over everything else. Clicking a row chooses
// that option and closes the list; a press anywhere else closes it and does nothing more.
//
// value is held to the options (0 .. count-1; any value >= 0 while there are none); a value
// from code or a file outside them is logged and held. onValueChanged is raised with the new
// index (int) whenever value changes, by the player or by SetValue; never by
// SetValueWithoutNotify and never when the value stays the same. captionText, when set, shows
// the chosen option's text.
class Dropdown : public Component, public PointerHandler {
public:
    std::vector<std::string> options;
    int value = 0;
    bool interactable = true;
    Event onValueChanged;
    Ref<Text> captionText;

    static void bind(Binder<Dropdown>& b);

    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void SetInteractable(bool on) { interactable = on; }
    void Show();
    void Hide();
    bool isShown() const { return shown_; }
    // Chooses an option as the player does: the list closes, then the value is set.
    void Choose(int index);

    Rect listRect() const;
    Rect optionRect(int index) const;
    // The option row under a point of the open list, or -1.
    int optionAt(glm::vec2 p) const;
    // The drop-down itself or its open list.
    bool containsPointer(glm::vec2 p) const;

    bool acceptsPointer() const override { return interactable; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override { presses_.move(e.pointerId, e.over); }
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerCancel(int id) override { presses_.up(id); }
    void Awake() override;
    void OnDisable() override;

private:
    int held(int v, const char* how);
    void refreshCaption();
    PressTracker presses_;
    bool shown_ = false;
};

} // namespace cl
