#pragma once
#include <cstddef>

namespace cl {

// Memory for components, in size classes carved from large blocks, so the components a frame
// calls one after another lie close together instead of scattered among every other
// allocation. Freed slots are reused by the next component of the same size class; blocks
// live as long as the process. The sanitizer build uses the ordinary allocator, so it still
// sees every use after free.
void* allocateComponent(std::size_t bytes);
void freeComponent(void* p, std::size_t bytes) noexcept;

} // namespace cl
