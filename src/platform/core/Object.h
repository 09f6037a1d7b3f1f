#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace cl {

class Object;

// Shared by every weak reference to one object, and by the object itself; cleared when the
// object goes away, freed when the last holder lets go. The engine runs on one thread, so the
// count is a plain integer.
struct Anchor {
    Object* target = nullptr;
    std::uint32_t holders = 1;

    static void release(Anchor* a) {
        if (a && --a->holders == 0) delete a;
    }
};

// Base of everything a weak reference can point at (scene objects and components). The anchor
// is made when the first reference is: most objects are never referenced.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        if (anchor_) {
            anchor_->target = nullptr;
            Anchor::release(anchor_);
        }
    }

    Anchor* anchor() const {
        if (!anchor_) anchor_ = new Anchor{const_cast<Object*>(this), 1};
        return anchor_;
    }

private:
    mutable Anchor* anchor_ = nullptr;
};

// A weak handle: reads empty once its target is removed, as the game expects of a destroyed
// object ("a sound whose object was destroyed counts as not existing").
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) hold(static_cast<const Object*>(p)->anchor());
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    Ref(const Ref& o) { hold(o.anchor_); }
    Ref(Ref&& o) noexcept : anchor_(std::exchange(o.anchor_, nullptr)) {}
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            Anchor* old = anchor_;
            hold(o.anchor_);
            Anchor::release(old);
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Anchor::release(anchor_);
            anchor_ = std::exchange(o.anchor_, nullptr);
        }
        return *this;
    }
    ~Ref() { Anchor::release(anchor_); }

    T* get() const {
        if (!anchor_ || !anchor_->target) return nullptr;
        return static_cast<T*>(anchor_->target);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        Anchor::release(anchor_);
        anchor_ = nullptr;
    }

private:
    void hold(Anchor* a) {
        anchor_ = a;
        if (a) ++a->holders;
    }
    Anchor* anchor_ = nullptr;
};

} // namespace cl
