/*
 * Runs a drop-down from press to chosen value. OnPointerDown notes whether a row or the box was
 * pressed, and OnPointerUp acts only if the release lands on the same one, calling Choose or
 * toggling the list. Values from Awake and the setters go through held before they are stored.
 * shown_ makes repeated Show and Hide calls harmless, so UiInput hears of each opening and closing
 * once.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"

namespace cl {

void Dropdown::bind(Binder<Dropdown>& b) {
    b.field("options", &Dropdown::options)
        .field("value", &Dropdown::value)
        .field("interactable", &Dropdown::interactable)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .field("captionText", &Dropdown::captionText);
    b.op("SetValue", &Dropdown::SetValue)
        .op("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
        .op("SetInteractable", &Dropdown::SetInteractable)
        .op("Show", &Dropdown::Show)
        .op("Hide", &Dropdown::Hide);
}

int Dropdown::held(int v, const char* how) {
    // With three options, 5 becomes 2 and -1 becomes 0. With none, hi is v itself, so 5 stays 5
    // and only negatives are raised to 0.
    const int hi = options.empty() ? v : int(options.size()) - 1;
    const int w = std::clamp(v, 0, std::max(0, hi));
    if (w != v)
        engine().log().line("Dropdown '" + gameObject().name() + "': " + how + " " + std::to_string(v) + " is outside " +
                            (options.empty() ? std::string("0 and up") : "its options 0.." + std::to_string(hi)) +
                            "; using " + std::to_string(w));
    return w;
}

void Dropdown::refreshCaption() {
    if (captionText && value >= 0 && size_t(value) < options.size()) captionText->text = options[size_t(value)];
}

void Dropdown::SetValue(int v) {
    v = held(v, "value");
    // Compared after clamping: with three options and value 2, SetValue(5) is logged but raises no
    // event.
    if (v == value) return;
    value = v;
    refreshCaption();
    // Raised last, so listeners see the new value and caption.
    onValueChanged.Invoke(Arg{value});
}

void Dropdown::SetValueWithoutNotify(int v) {
    value = held(v, "value");
    refreshCaption();
}

void Dropdown::Awake() {
    value = held(value, "authored value");
    refreshCaption();
}

void Dropdown::Show() {
    if (shown_) return;
    shown_ = true;
    UiInput::of(engine()).dropdownShown(*this);
}

void Dropdown::Hide() {
    if (!shown_) return;
    shown_ = false;
    if (auto* in = engine().service<UiInput>()) in->dropdownHidden(*this);
}

void Dropdown::Choose(int index) {
    // Closes first, so onValueChanged listeners find the list already hidden.
    Hide();
    SetValue(index);
}

void Dropdown::OnDisable() {
    presses_.clear();
    Hide();
}

Rect Dropdown::listRect() const {
    const Rect r = RectTransform::rectOf(gameObject());
    const float h = r.height * float(options.size());
    float y = r.bottom();
    // Flips above only if the list fits there; otherwise it stays below. On a 720-high screen, a
    // box at 600, 40 high with four rows, would end at 800, so the list starts at 440 instead.
    if (y + h > UiScreen::sizeOf(engine()).y && r.top() - h >= 0.f) y = r.top() - h;
    return Rect{r.x, y, r.width, h};
}

Rect Dropdown::optionRect(int index) const {
    const Rect list = listRect();
    const float rowH = options.empty() ? 0.f : list.height / float(options.size());
    return Rect{list.x, list.y + rowH * float(index), list.width, rowH};
}

int Dropdown::optionAt(glm::vec2 p) const {
    if (!shown_) return -1;
    for (int i = 0; i < int(options.size()); ++i)
        if (optionRect(i).contains(p)) return i;
    return -1;
}

bool Dropdown::containsPointer(glm::vec2 p) const {
    return RectTransform::rectOf(gameObject()).contains(p) || optionAt(p) >= 0;
}

void Dropdown::OnPointerDown(const PointerEvent& e) {
    if (!interactable || !isActiveAndEnabled()) return;
    const int row = optionAt(e.position);
    if (row < 0 && !RectTransform::rectOf(gameObject()).contains(e.position)) return;
    // A row of -1 marks a press on the box itself.
    presses_.down(e.pointerId, row);
}

void Dropdown::OnPointerUp(const PointerEvent& e) {
    PressTracker::Press p;
    if (!presses_.up(e.pointerId, &p)) return;
    if (!e.over || !interactable || !isActiveAndEnabled()) return;
    if (p.note >= 0) {
        // Releasing on a different row chooses nothing and leaves the list open.
        if (optionAt(e.position) == p.note) Choose(p.note);
    } else if (RectTransform::rectOf(gameObject()).contains(e.position)) {
        if (shown_)
            Hide();
        else
            Show();
    }
}

} // namespace cl
