/*
 * Hands out component memory from per-size free lists, falling back to fresh slots cut from 64 KB
 * blocks, with one mutex around both paths. Requests above 512 bytes, and all requests in a
 * sanitizer build, go to the ordinary allocator.
 */
#include "platform/core/ComponentPool.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace cl {

#if defined(__SANITIZE_ADDRESS__)
#define CL_PLAIN_COMPONENT_ALLOCATION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer this way, GCC through the macro tested above.
#define CL_PLAIN_COMPONENT_ALLOCATION 1
#endif
#endif

#ifdef CL_PLAIN_COMPONENT_ALLOCATION

void* allocateComponent(std::size_t bytes) { return ::operator new(bytes); }
void freeComponent(void* p, std::size_t /*bytes*/) noexcept { ::operator delete(p); }

#else

namespace {

constexpr std::size_t kGrain = 16;        // size classes 16 bytes apart
constexpr std::size_t kLargest = 512;     // larger components use the ordinary allocator
constexpr std::size_t kBlockBytes = 1 << 16;

struct Pool {
    struct Free {
        Free* next;
    };
    std::mutex lock;  // engines on different threads may share it
    // Indexed by size class, 0 to 32, hence the extra element.
    std::array<Free*, kLargest / kGrain + 1> free{};
    std::array<char*, kLargest / kGrain + 1> cursor{};
    std::array<char*, kLargest / kGrain + 1> end{};
    std::vector<char*> blocks;

    void* take(std::size_t cls) {
        std::lock_guard<std::mutex> g(lock);
        // The slot freed last is reused first.
        if (Free* f = free[cls]) {
            free[cls] = f->next;
            return f;
        }
        const std::size_t size = cls * kGrain;
        // Slots do not cross a block's end: 48-byte slots fit 1365 times into 65536 bytes, and the
        // last 16 bytes stay unused.
        if (cursor[cls] + size > end[cls] || !cursor[cls]) {
            // Cache-line aligned, so a component of 64 bytes or less sits on one line.
            blocks.push_back(static_cast<char*>(::operator new(kBlockBytes, std::align_val_t(64))));
            cursor[cls] = blocks.back();
            end[cls] = cursor[cls] + kBlockBytes;
        }
        void* p = cursor[cls];
        cursor[cls] += size;
        return p;
    }
    void give(void* p, std::size_t cls) noexcept {
        std::lock_guard<std::mutex> g(lock);
        // The link is written into the freed slot itself, so the list needs no memory of its own.
        auto* f = static_cast<Free*>(p);
        f->next = free[cls];
        free[cls] = f;
    }
};

Pool& pool() {
    static Pool* p = new Pool;  // never torn down: components may outlive static destructors
    return *p;
}

// Rounds up: 40 bytes give class 3, a slot of 48.
std::size_t classOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

} // namespace

void* allocateComponent(std::size_t bytes) {
    if (bytes <= kLargest) return pool().take(classOf(bytes));
    return ::operator new(bytes);
}

// `bytes` must be the size passed to allocateComponent: it alone decides which list, or which
// allocator, the memory goes back to.
void freeComponent(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (bytes <= kLargest) {
        pool().give(p, classOf(bytes));
        return;
    }
    ::operator delete(p);
}

#endif

} // namespace cl
