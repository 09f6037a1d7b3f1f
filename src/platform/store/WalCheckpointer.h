#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace cl {

// Copies a WAL-mode file's log back into the file on a thread of its own, so the connection
// that writes does not pay for checkpoints. attach() turns the writer's automatic checkpoints
// off; from then on each of its commits that leaves the log at `pages` or more wakes the thread
// for a PASSIVE checkpoint, which never blocks the writer (nor waits for it).
//
// The log only starts again from its beginning once a checkpoint has copied all of it before the
// next commit, and a checkpoint takes a few milliseconds of fsync: at a game's frame rate there
// is time enough, but commits back to back (a headless run) would outrun it and grow the log
// without end. So a commit that leaves the log at twice `pages` checkpoints there and then, as
// SQLite would have; the thread has already copied most of it. If the thread is mid-checkpoint
// then (a slow disk, a busy machine), the commit waits for it first: two checkpoints cannot run
// at once, and skipping ours would let the log outgrow its bound.
class WalCheckpointer {
public:
    // Opens a second connection to `path`; null (with `error` set) if it cannot.
    static std::unique_ptr<WalCheckpointer> attach(sqlite3* writer, const std::string& path, int pages,
                                                   std::string& error);
    // Stops the thread after any checkpoint in progress and detaches from the writer.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // The first checkpoint error since the last call, or "" (for the game thread to log).
    std::string takeError();
private:
    static constexpr int kOutrunFactor = 2;

    WalCheckpointer(sqlite3* writer, sqlite3* own, int pages);
    static int onCommit(void* self, sqlite3*, const char*, int pages);
    void run();

    sqlite3* writer_;
    sqlite3* db_;
    const int pages_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> pending_{false};
    bool stop_ = false;
    bool running_ = false;  // under mutex_: the thread is inside a checkpoint
    std::condition_variable idle_;
    std::atomic<bool> failed_{false};
    std::string error_;  // under mutex_
    std::thread thread_;
};

} // namespace cl
