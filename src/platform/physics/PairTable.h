#pragma once
// Pairs of colliders the physics world tracks between steps, kept in a sorted vector so a step
// rebuilds them without allocating once the vectors have grown to the scene's size.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace cl {

template <class Key, class Value>
class PairTable {
public:
    struct Entry {
        Key key;
        Value value;
        std::uint32_t order = 0;  // insertion order: the first entry of a key wins
    };

    void clear() { entries_.clear(); }
    // Adds during a rebuild; finish() then sorts and keeps the first entry of each key.
    void add(const Key& k, const Value& v) { entries_.push_back({k, v, std::uint32_t(entries_.size())}); }
    void finish() {
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.key != b.key ? a.key < b.key : a.order < b.order;
        });
        entries_.erase(std::unique(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.key == b.key; }),
                       entries_.end());
    }

    Value* find(const Key& k) {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), k,
                                   [](const Entry& e, const Key& key) { return e.key < key; });
        return it != entries_.end() && it->key == k ? &it->value : nullptr;
    }
    // Keeps the table sorted; for the few pairs that end between steps.
    void put(const Key& k, const Value& v) {
        if (Value* old = find(k)) {
            *old = v;
            return;
        }
        auto it = std::lower_bound(entries_.begin(), entries_.end(), k,
                                   [](const Entry& e, const Key& key) { return e.key < key; });
        entries_.insert(it, Entry{k, v, 0});
    }
    bool erase(const Key& k) {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), k,
                                   [](const Entry& e, const Key& key) { return e.key < key; });
        if (it == entries_.end() || it->key != k) return false;
        entries_.erase(it);
        return true;
    }
    template <class Pred>
    void eraseIf(Pred&& pred) {
        std::erase_if(entries_, [&](Entry& e) { return pred(e.key, e.value); });
    }

    std::vector<Entry>& entries() { return entries_; }
    void swap(PairTable& o) { entries_.swap(o.entries_); }

private:
    std::vector<Entry> entries_;
};

} // namespace cl
