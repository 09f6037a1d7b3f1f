#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace cl {

void Scheduler::push(Entry e) {
    heap_.push_back(std::move(e));
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

Scheduler::Id Scheduler::schedule(Component* owner, std::string name, std::int64_t dueUs, std::int64_t periodUs,
                                  std::function<void()> fn) {
    const Id id = nextSeq_++;
    auto work = std::make_shared<const Work>(Work{Ref<Component>(owner), owner != nullptr, std::move(name), std::move(fn)});
    push(Entry{dueUs, id, std::max<std::int64_t>(periodUs, 0), false, std::move(work)});
    return id;
}

template <class Fn>
void Scheduler::forEachEntry(Fn&& fn) {
    for (auto& e : heap_) fn(e);
    for (auto& e : deferred_) fn(e);
}

void Scheduler::cancel(const Component* owner) {
    forEachEntry([&](Entry& e) {
        if (e.work->owned && e.work->owner.get() == owner) e.cancelled = true;
    });
}

void Scheduler::cancel(const Component* owner, std::string_view name) {
    forEachEntry([&](Entry& e) {
        if (e.work->owned && e.work->owner.get() == owner && e.work->name == name) e.cancelled = true;
    });
}

void Scheduler::cancelId(Id id) {
    forEachEntry([&](Entry& e) {
        if (e.seq == id) e.cancelled = true;
    });
}

bool Scheduler::pending(const Component* owner, std::string_view name) const {
    auto match = [&](const Entry& e) {
        return !e.cancelled && e.work->owned && e.work->owner.get() == owner && e.work->name == name;
    };
    return std::any_of(heap_.begin(), heap_.end(), match) || std::any_of(deferred_.begin(), deferred_.end(), match);
}

void Scheduler::runDue(std::int64_t nowUs) {
    const Id limit = nextSeq_;
    while (!heap_.empty() && heap_.front().due <= nowUs) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        Entry e = std::move(heap_.back());
        heap_.pop_back();
        if (e.seq >= limit) {
            // Scheduled by a call of this run: its turn is the next run, and it must not stand
            // in front of the entries still due now.
            deferred_.push_back(std::move(e));
            continue;
        }
        if (e.cancelled || (e.work->owned && !e.work->owner)) continue;
        if (e.period > 0) {
            // Re-armed before running so the call may cancel itself, keeping the original phase.
            deferred_.push_back(Entry{e.due + e.period, nextSeq_++, e.period, false, e.work});
        }
        e.work->fn();
    }
    for (Entry& e : deferred_) push(std::move(e));
    deferred_.clear();
}

} // namespace cl
