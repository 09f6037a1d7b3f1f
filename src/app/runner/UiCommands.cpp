#include "app/runner/UiCommands.h"

#include "platform/core/Engine.h"

namespace cl {

bool clickWidget(Engine&, GameObject&, std::string& why) {
    why = "no widgets yet";
    return false;
}
bool holdInput(Engine&, GameObject&, bool, std::string& why) {
    why = "no widgets yet";
    return false;
}
bool readWidgetText(Engine&, const std::string&, std::string&, std::string& error) {
    error = "no widgets yet";
    return false;
}

} // namespace cl
