/*
 * Holds a named node of the scene tree together with its transform and components, and answers
 * typed queries over them. Lookups walk the component list in order of addition and test each
 * entry with componentAs, and the searches below an object share one recursive helper. Component
 * is only declared ahead of the class, so the template bodies stand at the end, after the header
 * that defines it. The engine, scene and transform are friends because they work on the private
 * links and flags directly.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ComponentCast.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace cl {

class Component;
class Engine;
class Scene;

// A scene object. Its scene owns it; components belong to it in the order they were added.
class GameObject : public Object {
public:
    GameObject(Engine& engine, Scene& scene, std::string name);
    ~GameObject() override;

    Engine& engine() const { return engine_; }
    Scene& scene() const { return *scene_; }
    std::uint64_t id() const { return id_; }  // creation order, stable across runs

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return *tag_; }
    void setTag(std::string t);
    bool compareTag(std::string_view t) const { return *tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }  // it and every ancestor active
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* root();

    template <class T, class... A>
    T& AddComponent(A&&... args);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    Component* GetComponentByTypeName(std::string_view typeName) const;

    bool destroyRequested() const { return destroyRequested_; }

    // "a/b" relative to this object.
    GameObject* findChild(std::string_view path) const;

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    // Does nothing if p is already the parent or lies below this object; null makes it a root.
    void setParentRaw(GameObject* p);
    void setActiveSelfRaw(bool active);  // no callbacks
    void refreshActiveInHierarchy();     // of it and everything below it
    template <class T> void collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Engine& engine_;
    Scene* scene_;
    std::uint64_t id_;
    std::string name_;
    const std::string* tag_;  // one copy of each tag text per engine
    bool activeSelf_ = true;
    // Cached result of this object's own flag and its ancestors' flags, so reading it needs no
    // walk up the tree. It must be refreshed whenever either flag or parent changes.
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    // Plain pointers that own nothing, the reverse of parent_: both sides have to change together,
    // as setParentRaw does.
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace cl

#include "platform/core/Component.h"

namespace cl {

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
    // The constructor of T runs before the component has an owner or engine, so it cannot use
    // either.
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    // The concrete type is known only here; attach sees a plain Component. The phases therefore
    // have to be recorded before attach reports the component to the engine.
    static_cast<Component&>(ref).phases_ = phasesOf<T>();
    attach(std::move(c));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    return out;
}

// Goes depth first, the object itself before its children. Unless inactive ones are included, an
// inactive object ends the search of its whole branch. Whether a component is enabled plays no
// part.
template <class T>
void GameObject::collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = componentAs<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    for (GameObject* ch : children_) {
        ch->collect(out, includeInactive, firstOnly);
        // A non-empty list means "found" only because the firstOnly caller passes in an empty one.
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collect(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collect(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts with this object, so its own component wins over an ancestor's, and inactive objects
    // count too.
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

} // namespace cl
