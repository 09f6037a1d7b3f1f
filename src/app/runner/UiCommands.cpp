/*
 * Clicks a widget, holds or lets go of an input control and reads a label for text commands, with
 * a reason in words when one of them cannot be done.
 */
#include "app/runner/UiCommands.h"

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/InputControl.h"

namespace cl {

bool clickWidget(Engine& e, GameObject& o, std::string& why) { return UiInput::of(e).click(o, why); }

// Letting go succeeds whether or not the control was held; a press can be refused, and then the
// reason comes from the control itself.
bool holdInput(Engine&, GameObject& o, bool press, std::string& why) {
    InputControl* c = o.GetComponent<InputControl>();
    if (!c) {
        why = "not an on-screen input control";
        return false;
    }
    if (!press) {
        c->release();
        return true;
    }
    return c->press(why);
}

bool readWidgetText(Engine& e, const std::string& path, std::string& text, std::string& error) {
    GameObject* o = e.findPath(path);
    if (!o) {
        error = "no object '" + path + "' in the open scenes";
        return false;
    }
    // A label may sit on the object itself or on a child (a button's caption).
    Text* t = o->GetComponent<Text>();
    // The object's own label wins; its children are searched only when it has none.
    if (!t) t = o->GetComponentInChildren<Text>(true);
    if (!t) {
        error = "object '" + path + "' shows no text";
        return false;
    }
    text = t->text;
    return true;
}

} // namespace cl
