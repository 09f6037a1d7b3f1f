#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace cl {

class Component;

// Delayed and repeating calls and timed-sequence wake-ups, due by scaled game time and run in
// due-time order (ties in the order they were scheduled). Work belongs to an owner component;
// once the owner is removed its work is dropped.
class Scheduler {
public:
    using Id = std::uint64_t;

    Id schedule(Component* owner, std::string name, std::int64_t dueUs, std::int64_t periodUs,
                std::function<void()> fn);
    void cancel(const Component* owner);                       // all of the owner's work
    void cancel(const Component* owner, std::string_view name);
    void cancelId(Id id);
    bool pending(const Component* owner, std::string_view name) const;

    // Runs everything due at or before nowUs, in due-time order. Work scheduled while running,
    // and a repeating call's next turn, wait for the next call: a repeating call runs at most
    // once per frame (one shorter than a frame falls behind, keeping its phase), nothing loops
    // within a frame, and nothing re-armed can hold back another due entry.
    void runDue(std::int64_t nowUs);
    size_t size() const { return heap_.size() + deferred_.size(); }
    void clear() {
        heap_.clear();
        deferred_.clear();
        slots_.clear();
        freeSlots_.clear();
    }

private:
    // What a call does. A repeating call keeps its slot from turn to turn.
    struct Work {
        Ref<Component> owner;
        bool owned;
        std::string name;
        std::function<void()> fn;
    };
    struct Slot {
        Id seq = 0;           // of the entry standing for it now
        std::int64_t period = 0;  // 0: once
        bool live = false;
        bool cancelled = false;
        std::shared_ptr<const Work> work;
    };
    // The queue holds only what orders it, so its nodes are small and plain to move; four
    // children a node keep it shallow. It is a min-heap on (due, seq).
    struct Node {
        std::int64_t due;
        Id seq;
        std::uint32_t slot;
        bool before(const Node& o) const { return due != o.due ? due < o.due : seq < o.seq; }
    };
    void push(const Node& n);
    Node popFront();
    std::uint32_t takeSlot();
    void freeSlot(std::uint32_t slot);
    template <class Fn>
    void forEachPending(Fn&& fn);

    std::vector<Node> heap_;
    std::vector<Node> deferred_;  // during runDue: entries that wait for the next call
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    Id nextSeq_ = 1;
};

} // namespace cl
