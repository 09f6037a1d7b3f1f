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
    }

private:
    // What a call does, shared by the re-armed copies of a repeating call.
    struct Work {
        Ref<Component> owner;
        bool owned;
        std::string name;
        std::function<void()> fn;
    };
    struct Entry {
        std::int64_t due;
        Id seq;
        std::int64_t period;  // 0: once
        bool cancelled;
        std::shared_ptr<const Work> work;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    };
    void push(Entry e);
    template <class Fn>
    void forEachEntry(Fn&& fn);

    std::vector<Entry> heap_;
    std::vector<Entry> deferred_;  // during runDue: entries that wait for the next call
    Id nextSeq_ = 1;
};

} // namespace cl
