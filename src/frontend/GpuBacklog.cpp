#include "frontend/GpuBacklog.h"

namespace cl {

GpuBacklog::~GpuBacklog() {
    if (previous_) glDeleteSync(previous_);
}

void GpuBacklog::drew() {
    if (++queued_ < drawsPerChunk_) return;
    queued_ = 0;
    GLsync now = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();  // this chunk is drawn while we wait for the one before
    if (previous_) {
        glClientWaitSync(previous_, 0, GLuint64(1'000'000'000));
        glDeleteSync(previous_);
    }
    previous_ = now;
}

} // namespace cl
