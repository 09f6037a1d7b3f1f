#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace cl {

Scene::~Scene() {
    // Children go before parents so no object outlives the one it hangs from.
    while (!objects_.empty()) objects_.pop_back();
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->parent()) out.push_back(o.get());
    return out;
}

GameObject* Scene::findPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& o : objects_)
        if (!o->parent() && !o->destroyRequested() && o->name() == head)
            return slash == std::string_view::npos ? o.get() : o->findChild(path.substr(slash + 1));
    return nullptr;
}

} // namespace cl
