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
    void add(Component* c, const DispatchKey& k);
    void remove(Component* c, const DispatchKey& k);

    template <class Fn>
    void run(Fn&& fn) {
        settle();
        running_ = true;
        for (cursor_ = 0; cursor_ < items_.size(); ++cursor_)
            if (Component* c = items_[cursor_]) fn(*c);
        running_ = false;
    }


private:
    void settle();

    std::vector<Component*> items_;  // null: a hole
    std::vector<DispatchKey> keys_;  // sorted, one per item
    struct Pending {
        DispatchKey key;
        Component* c;
    };
    std::vector<Pending> pending_;
    std::size_t holes_ = 0;
    std::size_t cursor_ = 0;
    bool running_ = false;
};

} // namespace cl
