/*
 * Keeps timed calls in a heap of small nodes, each naming by index the slot that holds its work.
 * Cancelling only flags the slot; the node stays in the heap, and counts in size(), until runDue
 * reaches its due time and frees the slot. nextSeq_ both orders equal due times and tells runDue
 * which entries are newer than the current run.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace cl {

// Moves later-ordered parents down into the gap and writes the new node once, at the end. Node i
// has children 4i+1 to 4i+4, so node 9 has parent (9-1)/4 = 2.
void Scheduler::push(const Node& n) {
    size_t i = heap_.size();
    heap_.push_back(n);
    while (i > 0) {
        const size_t parent = (i - 1) / 4;
        if (!n.before(heap_[parent])) break;
        heap_[i] = heap_[parent];
        i = parent;
    }
    heap_[i] = n;
}

// The heap must not be empty. The last node fills the gap left at the root, sinking while a child
// comes before it.
Scheduler::Node Scheduler::popFront() {
    const Node top = heap_.front();
    const Node last = heap_.back();
    heap_.pop_back();
    const size_t n = heap_.size();
    if (n == 0) return top;
    size_t i = 0;
    for (;;) {
        const size_t first = 4 * i + 1;
        if (first >= n) break;
        size_t best = first;
        const size_t end = std::min(first + 4, n);
        for (size_t c = first + 1; c < end; ++c)
            if (heap_[c].before(heap_[best])) best = c;
        if (!heap_[best].before(last)) break;
        heap_[i] = heap_[best];
        i = best;
    }
    heap_[i] = last;
    return top;
}

std::uint32_t Scheduler::takeSlot() {
    if (!freeSlots_.empty()) {
        const std::uint32_t s = freeSlots_.back();
        freeSlots_.pop_back();
        return s;
    }
    slots_.emplace_back();
    return std::uint32_t(slots_.size() - 1);
}

void Scheduler::freeSlot(std::uint32_t slot) {
    slots_[slot] = Slot{};
    freeSlots_.push_back(slot);
}

Scheduler::Id Scheduler::schedule(Component* owner, std::string name, std::int64_t dueUs, std::int64_t periodUs,
                                  std::function<void()> fn) {
    const Id id = nextSeq_++;
    const std::uint32_t slot = takeSlot();
    Slot& s = slots_[slot];
    s.seq = id;
    s.period = std::max<std::int64_t>(periodUs, 0);
    s.live = true;
    s.cancelled = false;
    // The owned flag tells work that never had an owner from work whose owner is gone, as both
    // read as an empty Ref.
    s.work = std::make_shared<const Work>(Work{Ref<Component>(owner), owner != nullptr, std::move(name), std::move(fn)});
    push(Node{dueUs, id, slot});
    return id;
}

template <class Fn>
void Scheduler::forEachPending(Fn&& fn) {
    for (Slot& s : slots_)
        if (s.live) fn(s);
}

void Scheduler::cancel(const Component* owner) {
    forEachPending([&](Slot& s) {
        if (s.work->owned && s.work->owner.get() == owner) s.cancelled = true;
    });
}

void Scheduler::cancel(const Component* owner, std::string_view name) {
    forEachPending([&](Slot& s) {
        if (s.work->owned && s.work->owner.get() == owner && s.work->name == name) s.cancelled = true;
    });
}

void Scheduler::cancelId(Id id) {
    forEachPending([&](Slot& s) {
        if (s.seq == id) s.cancelled = true;
    });
}

bool Scheduler::pending(const Component* owner, std::string_view name) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) {
        return s.live && !s.cancelled && s.work->owned && s.work->owner.get() == owner && s.work->name == name;
    });
}

void Scheduler::runDue(std::int64_t nowUs) {
    const Id limit = nextSeq_;
    while (!heap_.empty() && heap_.front().due <= nowUs) {
        const Node n = popFront();
        if (n.seq >= limit) {
            // Scheduled by a call of this run: its turn is the next run, and it must not stand
            // in front of the entries still due now.
            deferred_.push_back(n);
            continue;
        }
        Slot& s = slots_[n.slot];
        if (s.cancelled || (s.work->owned && !s.work->owner)) {
            freeSlot(n.slot);
            continue;
        }
        // The call may schedule (moving the slots) or clear everything: it runs from its own
        // hold on the work.
        std::shared_ptr<const Work> work;
        if (s.period > 0) {
            // Re-armed before running so the call may cancel itself, keeping the original phase.
            s.seq = nextSeq_++;
            // Counted from the due time, not from nowUs: due at 1000000 with a period of 300000
            // and run at 1050000, it is next due at 1300000.
            deferred_.push_back(Node{n.due + s.period, s.seq, n.slot});
            work = s.work;
        } else {
            work = std::move(s.work);
            // The work is taken out first because freeSlot resets the slot, which fn may then
            // reuse through schedule.
            freeSlot(n.slot);
        }
        work->fn();
    }
    // Put back only after the loop: inside it, an entry that is already due would be popped again
    // without end.
    for (const Node& n : deferred_) push(n);
    deferred_.clear();
}

} // namespace cl
