/*
 * Keeps one phase's components in two parallel vectors sorted by key, plus an unsorted side list.
 * add() and remove() edit the vectors in place where that cannot disturb a run; settle() merges
 * the side list and drops holes as the next run starts. `holes_` must match the number of null
 * items, since settle() decides by it.
 */
#include "platform/core/DispatchList.h"

#include <algorithm>

namespace cl {

void DispatchList::add(Component* c, const DispatchKey& k, Caller caller) {
    const Item item{c, caller};
    if (keys_.empty() || keys_.back() < k) {  // the usual case: a new object
        items_.push_back(item);
        keys_.push_back(k);
        return;
    }
    const size_t i = size_t(std::lower_bound(keys_.begin(), keys_.end(), k) - keys_.begin());
    if (i < keys_.size() && keys_[i] == k) {
        // A live item under this key stays as it is, so adding twice changes nothing; a hole is
        // filled without moving its neighbours.
        if (!items_[i].c) {
            items_[i] = item;
            --holes_;
        }
        return;
    }
    if (running_ && i > cursor_) {
        // Still ahead of this run, which must reach it.
        items_.insert(items_.begin() + std::ptrdiff_t(i), item);
        keys_.insert(keys_.begin() + std::ptrdiff_t(i), k);
    } else {
        // During a run, inserting at or before the cursor would shift the item being called, so
        // the addition waits.
        pending_.push_back({k, item});
    }
}

void DispatchList::remove(Component* c, const DispatchKey& k) {
    if (running_ && cursor_ < items_.size() && items_[cursor_].c == c) {  // the one being called
        items_[cursor_].c = nullptr;
        ++holes_;
        return;
    }
    const size_t i = size_t(std::lower_bound(keys_.begin(), keys_.end(), k) - keys_.begin());
    if (i < keys_.size() && keys_[i] == k && items_[i].c == c) {
        items_[i].c = nullptr;
        ++holes_;
        return;
    }
    for (size_t p = pending_.size(); p-- > 0;)
        if (pending_[p].item.c == c) {
            // Losing the order here does no harm, as settle() sorts this list.
            pending_[p] = pending_.back();
            pending_.pop_back();
            return;
        }
}

// With 8 items, 2 holes stay (8 <= 8) and 3 bring a rebuild (12 > 8).
void DispatchList::settle() {
    // Holes go once they are a quarter of the list; a few stay to be taken back cheaply.
    if (pending_.empty() && holes_ * 4 <= items_.size()) return;
    std::sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) { return a.key < b.key; });
    std::vector<Item> items;
    std::vector<DispatchKey> keys;
    items.reserve(items_.size() - holes_ + pending_.size());
    keys.reserve(items.capacity());
    size_t a = 0, b = 0;
    while (a < items_.size() || b < pending_.size()) {
        if (a < items_.size() && !items_[a].c) {
            ++a;
        } else if (b == pending_.size() || (a < items_.size() && keys_[a] < pending_[b].key)) {
            items.push_back(items_[a]);
            keys.push_back(keys_[a++]);
        } else {
            items.push_back(pending_[b].item);
            keys.push_back(pending_[b++].key);
        }
    }
    items_ = std::move(items);
    keys_ = std::move(keys);
    pending_.clear();
    holes_ = 0;
}

} // namespace cl
