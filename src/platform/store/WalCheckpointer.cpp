#include "platform/store/WalCheckpointer.h"

#include <sqlite3.h>

namespace cl {

std::unique_ptr<WalCheckpointer> WalCheckpointer::attach(sqlite3* writer, const std::string& path, int pages,
                                                         std::string& error) {
    sqlite3* own = nullptr;
    if (sqlite3_open_v2(path.c_str(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        error = own ? sqlite3_errmsg(own) : "out of memory";
        sqlite3_close_v2(own);
        return nullptr;
    }
    // Never the last connection to close, so it would not checkpoint on close anyway; say so.
    sqlite3_db_config(own, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A connection learns the file is in WAL mode by reading it; until then a checkpoint does
    // nothing at all.
    if (sqlite3_exec(own, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(own);
        sqlite3_close_v2(own);
        return nullptr;
    }
    return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(writer, own, pages));
}

WalCheckpointer::WalCheckpointer(sqlite3* writer, sqlite3* own, int pages) : writer_(writer), db_(own), pages_(pages) {
    // Replaces SQLite's own hook, which is what runs the automatic checkpoints.
    sqlite3_wal_hook(writer_, &WalCheckpointer::onCommit, this);
    thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer() {
    sqlite3_wal_hook(writer_, nullptr, nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close_v2(db_);
}

// Runs inside the writer's commit: keep it to a flag unless the thread is asleep.
int WalCheckpointer::onCommit(void* self, sqlite3* db, const char* name, int pages) {
    auto* c = static_cast<WalCheckpointer*>(self);
    if (pages >= kOutrunFactor * c->pages_) {
        // The hook runs after the commit let go of its write lock, so the thread can finish.
        std::unique_lock<std::mutex> lock(c->mutex_);
        c->idle_.wait(lock, [c] { return !c->running_; });
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }
    if (pages >= c->pages_ && !c->pending_.exchange(true)) {
        std::lock_guard<std::mutex> lock(c->mutex_);
        c->wake_.notify_one();
    }
    return SQLITE_OK;
}

void WalCheckpointer::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_.load(); });
        if (stop_) return;
        running_ = true;
        lock.unlock();
        pending_ = false;
        const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
        running_ = false;
        idle_.notify_all();
        // Busy only means another checkpoint is running (the writer's own, or a second copy of
        // the game); the next commit past the limit tries again.
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && !failed_.exchange(true))
            error_ = sqlite3_errmsg(db_);
    }
}

std::string WalCheckpointer::takeError() {
    if (!failed_.load()) return {};
    std::lock_guard<std::mutex> lock(mutex_);
    failed_ = false;
    return std::move(error_);
}

} // namespace cl
