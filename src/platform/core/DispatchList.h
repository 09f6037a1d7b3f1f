#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cl {

class Component;

// Where a component stands in every dispatch: its scene's place among the open scenes, its
// object's creation id, then its place on the object (the order components were added). The
// first two share one word: 24 bits of scene place, 40 bits of object id.
struct DispatchKey {
    std::uint64_t object = 0;
    std::uint64_t component = 0;
    auto operator<=>(const DispatchKey&) const = default;
    static DispatchKey of(std::uint32_t scene, std::uint64_t object, std::uint64_t component) {
        return {(std::uint64_t(scene) << 40) | (object & ((std::uint64_t(1) << 40) - 1)), component};
    }
};

// The components one frame phase calls, in key order, kept as they are enabled, disabled,
// started and removed rather than found by walking every object each frame.
//
// A run sees the changes its own calls make the way a walk over the live objects would: a
// component removed during the run is not called, one added after the current position is
// called in this run, one added before it waits for the next run.
//
// Removal leaves a hole that keeps the key, so a component disabled and enabled again takes
// its old place at once; additions out of key order wait in a side list and are merged in
// before the next run, so a burst of them costs one merge.
class DispatchList {
public:
    // Calls one phase's callback on the run of items from the cursor on that share this
    // caller, stopping at the first that does not. A caller made for a component's exact type
    // calls the callback without a virtual call; most of a frame is runs of one type.
    using Caller = void (*)(DispatchList&);
    enum Callback : int { kUpdate, kFixedUpdate, kLateUpdate };
    template <class T, Callback Cb>
    static void callEach(DispatchList& l);

    // `caller` may be null: the run's own function is called for the item.
    void add(Component* c, const DispatchKey& k, Caller caller = nullptr);
    void remove(Component* c, const DispatchKey& k);

    template <class Fn>
    void run(Fn&& fn) {
        settle();
        running_ = true;
        for (cursor_ = 0; cursor_ < items_.size();) {
            const Item& it = items_[cursor_];
            if (it.caller) {
                it.caller(*this);
            } else {
                if (it.c) fn(*it.c);
                ++cursor_;
            }
        }
        running_ = false;
    }


private:
    void settle();

    struct Item {
        Component* c;  // null: a hole
        Caller caller;
    };
    std::vector<Item> items_;
    std::vector<DispatchKey> keys_;  // sorted, one per item
    struct Pending {
        DispatchKey key;
        Item item;
    };
    std::vector<Pending> pending_;
    std::size_t holes_ = 0;
    std::size_t cursor_ = 0;
    bool running_ = false;
};

template <class T, DispatchList::Callback Cb>
void DispatchList::callEach(DispatchList& l) {
    // The caller as stored, not as named here: the run always moves on by at least one item.
    const Caller self = l.items_[l.cursor_].caller;
    // The list is read afresh after each call: a callback may add or remove components. The
    // cursor stays current for remove() to see which item is being called.
    do {
        if (Component* c = l.items_[l.cursor_].c) {
            // Qualified calls: the item's type is exactly T, so this is the override a virtual
            // call would reach.
            T& t = *static_cast<T*>(c);
            if constexpr (Cb == kUpdate)
                t.T::Update();
            else if constexpr (Cb == kFixedUpdate)
                t.T::FixedUpdate();
            else
                t.T::LateUpdate();
        }
        ++l.cursor_;
    } while (l.cursor_ < l.items_.size() && l.items_[l.cursor_].caller == self);
}

} // namespace cl
