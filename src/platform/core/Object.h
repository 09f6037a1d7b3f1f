#pragma once
#include <memory>

namespace cl {

class Object;

// Shared by every weak reference to one object; cleared when the object goes away.
struct Anchor {
    Object* target = nullptr;
};

// Base of everything a weak reference can point at (scene objects and components). The anchor
// is made when the first reference is: most objects are never referenced.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        if (anchor_) anchor_->target = nullptr;
    }

    const std::shared_ptr<Anchor>& anchor() const {
        if (!anchor_) anchor_ = std::make_shared<Anchor>(Anchor{const_cast<Object*>(this)});
        return anchor_;
    }

private:
    mutable std::shared_ptr<Anchor> anchor_;
};

// A weak handle: reads empty once its target is removed, as the game expects of a destroyed
// object ("a sound whose object was destroyed counts as not existing").
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) anchor_ = static_cast<const Object*>(p)->anchor();
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (!anchor_ || !anchor_->target) return nullptr;
        return static_cast<T*>(anchor_->target);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { anchor_.reset(); }

private:
    std::shared_ptr<Anchor> anchor_;
};

} // namespace cl
