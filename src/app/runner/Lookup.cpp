/*
 * Finds the objects and components that script lines name, turning a failed search into null and a
 * message. The component search runs the object search first, so a missing object is reported
 * before a missing component.
 */
#include "app/runner/Lookup.h"

#include "platform/core/Engine.h"

namespace cl {

GameObject* findObject(Engine& e, const std::string& path, std::string& error) {
    GameObject* o = e.findPath(path);
    if (!o) error = "no object '" + path + "' in the open scenes";
    return o;
}

Component* findComponent(Engine& e, const std::string& path, const std::string& type, std::string& error) {
    GameObject* o = findObject(e, path, error);
    if (!o) return nullptr;
    Component* c = o->GetComponentByTypeName(type);
    if (!c) error = "object '" + path + "' has no " + type;
    return c;
}

} // namespace cl
