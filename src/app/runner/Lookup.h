#pragma once
#include <string>

namespace cl {

class Component;
class Engine;
class GameObject;

// OBJECT paths and COMPONENT names of script lines; null with a message naming what is missing.
GameObject* findObject(Engine& e, const std::string& path, std::string& error);
Component* findComponent(Engine& e, const std::string& path, const std::string& type, std::string& error);

} // namespace cl
