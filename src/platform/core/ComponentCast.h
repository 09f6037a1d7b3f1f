#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace cl {

// dynamic_cast<T*>(c) for the component lookups run every frame. A failed dynamic_cast walks the
// class tree comparing type names, and an object holds many components of other types; but the
// answer for one pair of types never changes: whether a component of that exact type is a T,
// and where its T part starts. So the answer is kept per T in a small table keyed by the
// component's exact type, and dynamic_cast is asked once per pair (and again only after the
// entry was taken over by another type). `C` is the component base, deduced.
template <class T, class C>
T* componentAs(C* c) {
    if (!c) return nullptr;
    constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    struct Entry {
        const std::type_info* type;
        std::ptrdiff_t offset;  // from the component to its T part; kNotA when it is no T
    };
    constexpr std::size_t kEntries = 32;  // a power of two
    static thread_local Entry table[kEntries];
    const std::type_info* type = &typeid(*c);
    Entry& e = table[(reinterpret_cast<std::uintptr_t>(type) >> 4) & (kEntries - 1)];
    if (e.type != type) {
        T* t = dynamic_cast<T*>(c);
        e.type = type;
        e.offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNotA;
        return t;
    }
    if (e.offset == kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
}

} // namespace cl
