#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace cl {

void Scheduler::push(Entry e) {
    heap_.push_back(std::move(e));
    std::push_heap(heap_.begin(), heap_.end(), later);
}

Scheduler::Id Scheduler::schedule(Component* owner, std::string name, std::int64_t dueUs, std::int64_t periodUs,
                                  std::function<void()> fn) {
    const Id id = nextSeq_++;
    auto work = std::make_shared<const Work>(Work{Ref<Component>(owner), owner != nullptr, std::move(name), std::move(fn)});
    push(Entry{dueUs, id, std::max<std::int64_t>(periodUs, 0), false, std::move(work)});
    return id;
}

void Scheduler::cancel(const Component* owner) {
    for (auto& e : heap_)
        if (e.work->owned && e.work->owner.get() == owner) e.cancelled = true;
}

void Scheduler::cancel(const Component* owner, std::string_view name) {
    for (auto& e : heap_)
        if (e.work->owned && e.work->owner.get() == owner && e.work->name == name) e.cancelled = true;
}

void Scheduler::cancelId(Id id) {
    for (auto& e : heap_)
        if (e.seq == id) e.cancelled = true;
}

bool Scheduler::pending(const Component* owner, std::string_view name) const {
    return std::any_of(heap_.begin(), heap_.end(), [&](const Entry& e) {
        return !e.cancelled && e.work->owned && e.work->owner.get() == owner && e.work->name == name;
    });
}

void Scheduler::runDue(std::int64_t nowUs) {
    const Id limit = nextSeq_;
    while (!heap_.empty() && heap_.front().due <= nowUs && heap_.front().seq < limit) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        Entry e = std::move(heap_.back());
        heap_.pop_back();
        if (e.cancelled || (e.work->owned && !e.work->owner)) continue;
        if (e.period > 0) {
            // Re-arm before running so the call may cancel itself. The next due time keeps the
            // original phase; the new sequence number defers it to a later frame.
            push(Entry{e.due + e.period, nextSeq_++, e.period, false, e.work});
        }
        e.work->fn();
    }
}

} // namespace cl
