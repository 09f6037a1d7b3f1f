#pragma once
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <glm/glm.hpp>

namespace cl {

// A drawn frame read back from the GPU: RGBA, top row first, alpha opaque. The writer takes
// OpenGL's own order too (`bottomUp`: rows bottom up, alpha as drawn) and turns it on its thread.
struct FramePixels {
    glm::ivec2 size{0};
    std::vector<unsigned char> rgba;
    bool bottomUp = false;
    const unsigned char* at(int x, int y) const { return &rgba[(size_t(y) * size_t(size.x) + size_t(x)) * 4]; }
};

// Encodes screenshots as PNG on a worker thread, so the game's frame only pays for reading the
// pixels back (the encode of a 1280x720 frame takes about 100 ms). The file is opened at once on
// the caller's thread, so a folder that is missing or not writable is an error at the call;
// what goes wrong later (a full disk) comes back from `done`.
class ScreenshotWriter {
public:
    ScreenshotWriter();
    ~ScreenshotWriter();  // finishes every queued picture
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // False with a message naming the file when it cannot be created.
    bool write(const std::string& path, FramePixels pixels, std::string& error);

    struct Result {
        std::string path;
        std::string error;  // empty: written
    };
    // The pictures finished since the last call, in the order they were asked for; with
    // `wait`, first waits until every queued one is finished.
    std::vector<Result> done(bool wait);
    // Pictures asked for and not finished yet.
    size_t pending();

private:
    struct Job {
        std::string path;
        std::FILE* file;
        FramePixels pixels;
    };
    void work();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    std::vector<Result> done_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: starts once the members above exist
};

} // namespace cl
