#pragma once
#include "frontend/GlHeaders.h"

namespace cl {

// Bounds the drawing the driver holds queued and not yet done. The software rasteriser copies
// each draw call's state and triangles into its queue and keeps that memory, in every queue it
// ever made, until its threads are done and the queue is reused: a whole town frame in one
// queue, or several frames queued, is tens of megabytes. Draw calls go in chunks; at the end
// of each the chunk before it is waited for, so at most two are queued and the threads always
// have one to draw while the next is filled.
class GpuBacklog {
public:
    explicit GpuBacklog(int drawsPerChunk) : drawsPerChunk_(drawsPerChunk) {}
    ~GpuBacklog();
    GpuBacklog(const GpuBacklog&) = delete;
    GpuBacklog& operator=(const GpuBacklog&) = delete;

    // After each draw call.
    void drew();

private:
    int drawsPerChunk_;
    int queued_ = 0;  // draw calls in the current chunk
    GLsync previous_ = nullptr;
};

} // namespace cl
