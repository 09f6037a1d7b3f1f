/*
 * Encodes captured frames as PNG on a worker thread, so the caller does not wait for it. write()
 * opens the file and queues the job; work() takes jobs in order and leaves a result for each,
 * which done() hands over once. One mutex guards the queue, the results and the flags.
 */
#include "frontend/ScreenshotWriter.h"

#include <algorithm>
#include <utility>

#include <stb_image_write.h>

namespace cl {

namespace {
// OpenGL's rows run bottom up, PNG's top down; the window has no use for alpha.
void upright(FramePixels& f) {
    const size_t row = size_t(f.size.x) * 4;
    // With 3 rows, 0 and 2 swap and 1 stays.
    for (int y = 0, z = f.size.y - 1; y < z; ++y, --z)
        std::swap_ranges(&f.rgba[size_t(y) * row], &f.rgba[size_t(y) * row] + row, &f.rgba[size_t(z) * row]);
    for (size_t i = 3; i < f.rgba.size(); i += 4) f.rgba[i] = 255;
    f.bottomUp = false;
}
} // namespace

ScreenshotWriter::ScreenshotWriter() : thread_([this] { work(); }) {}

ScreenshotWriter::~ScreenshotWriter() {
    {
        std::lock_guard lock(mutex_);
        // The worker empties the queue before it stops, so join() waits for those files.
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

bool ScreenshotWriter::write(const std::string& path, FramePixels pixels, std::string& error) {
    // Opened here so a bad path fails at once; the worker closes it.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = path + ": cannot write the screenshot (is its folder there and writable?)";
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({path, f, std::move(pixels)});
    }
    wake_.notify_one();
    return true;
}

std::vector<ScreenshotWriter::Result> ScreenshotWriter::done(bool wait) {
    std::unique_lock lock(mutex_);
    // The job being encoded has already left the queue, hence busy_.
    if (wait) idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
    return std::exchange(done_, {});
}

size_t ScreenshotWriter::pending() {
    std::lock_guard lock(mutex_);
    return queue_.size() + (busy_ ? 1 : 0);
}

void ScreenshotWriter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything asked for is written
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        const auto put = [](void* file, void* data, int size) { std::fwrite(data, 1, size_t(size), static_cast<std::FILE*>(file)); };
        const int row = job.pixels.size.x * 4;
        if (job.pixels.bottomUp) upright(job.pixels);
        bool ok = stbi_write_png_to_func(put, job.file, job.pixels.size.x, job.pixels.size.y, 4, job.pixels.rgba.data(), row) != 0;
        // put drops fwrite's count, so the stream's error flag must be read before fclose.
        ok = !std::ferror(job.file) && ok;
        // fclose stands first to run even after a failure; its flush can fail too.
        ok = std::fclose(job.file) == 0 && ok;
        lock.lock();
        done_.push_back({job.path, ok ? std::string() : job.path + ": the screenshot could not be written completely"});
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

} // namespace cl
