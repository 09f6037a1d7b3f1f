/*
 * Keeps the object tree and the cached active state consistent, and tells the engine when either
 * changes. SetActive and setParentRaw both update the links or flags first, refresh the cache for
 * the subtree, and only then notify the engine, so its callbacks see the finished state.
 * Components are handed over through attach, which ties them to this object before the engine
 * hears of them.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace cl {

GameObject::GameObject(Engine& engine, Scene& scene, std::string name)
    : engine_(engine),
      scene_(&scene),
      id_(engine.nextObjectId()),
      name_(std::move(name)),
      tag_(&engine.internTag("Untagged")),
      transform_(*this) {}

void GameObject::setTag(std::string t) { tag_ = &engine_.internTag(std::move(t)); }

GameObject::~GameObject() {
    // Components go in reverse order of addition.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::refreshActiveInHierarchy() {
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // A parent's flag is written before its children are pushed, so the value read here is
        // already up to date. The explicit stack keeps deep trees off the call stack.
        const bool now = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        if (now == o->activeInHierarchy_) continue;  // nothing below changes either
        o->activeInHierarchy_ = now;
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
}

void GameObject::setActiveSelfRaw(bool active) {
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    setActiveSelfRaw(active);
    engine_.activeChanged(*this);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    // Owner and engine must be set before componentAdded, since the engine reaches the object
    // through the component.
    c->owner_ = this;
    c->engine_ = &engine_;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_.componentAdded(ref);
}

void GameObject::setParentRaw(GameObject* p) {
    if (p == parent_) return;
    if (!children_.empty())  // only an object with children can be made its own ancestor
        for (GameObject* q = p; q; q = q->parent_)
            if (q == this) return;  // would make a cycle
    const bool wasActive = activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    refreshActiveInHierarchy();
    transform_.markDirty();
    engine_.parentChanged(*this);
    // Reported only if the move changed the effective state, for example an active object placed
    // under an inactive parent.
    if (wasActive != activeInHierarchy()) engine_.activeChanged(*this);
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeInfo() && c->typeInfo()->name == typeName) return c.get();
    return nullptr;
}

GameObject* GameObject::findChild(std::string_view path) const {
    // For "a/b" the head is "a" and the search goes on with "b" inside that child. The first child
    // of that name not marked for destruction decides; later siblings with the same name are not
    // tried.
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (GameObject* ch : children_)
        if (ch->name() == head && !ch->destroyRequested())
            return slash == std::string_view::npos ? ch : ch->findChild(path.substr(slash + 1));
    return nullptr;
}

} // namespace cl
