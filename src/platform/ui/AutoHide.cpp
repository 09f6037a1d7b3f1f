/*
 * Counts left_ down by deltaTime in Update and deactivates the object at zero; enabling it, or a
 * Text that differs from the remembered copy, refills the count.
 */
#include "platform/ui/AutoHide.h"

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace cl {

void AutoHide::bind(Binder<AutoHide>& b) { b.field("seconds", &AutoHide::seconds); }

void AutoHide::remember() {
    left_ = seconds;
    if (const Text* t = gameObject().GetComponent<Text>()) {
        text_ = t->text;
        color_ = t->color;
    }
}

void AutoHide::OnEnable() { remember(); }

void AutoHide::Update() {
    if (const Text* t = gameObject().GetComponent<Text>(); t && (t->text != text_ || t->color != color_)) {
        remember();
        // Skips the subtraction, so a new message starts with its full time.
        return;
    }
    left_ -= engine().time().deltaTime;
    if (left_ <= 0.f) gameObject().SetActive(false);
}

} // namespace cl
