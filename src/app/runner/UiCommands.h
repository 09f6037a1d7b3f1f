#pragma once
#include <string>

namespace cl {

class Engine;
class GameObject;

// The runner's widget commands, going through the same hit tests a player's touches do.
bool clickWidget(Engine& e, GameObject& o, std::string& why);
bool holdInput(Engine& e, GameObject& o, bool press, std::string& why);
bool readWidgetText(Engine& e, const std::string& path, std::string& text, std::string& error);

} // namespace cl
