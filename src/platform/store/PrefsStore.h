#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace cl {

class Log;
class WalCheckpointer;

// Player preferences and progress: 32-bit integers and text by case-sensitive key.
//
// Everything lives in memory; reads never touch the disk. Writes are buffered and saved by
// commitFrame(), which the engine calls once at the end of every frame: all keys changed
// during the frame go to SQLite in one transaction, so a file on disk always holds whole
// frames. The file is in WAL mode with synchronous=NORMAL: a commit is in the OS once
// commitFrame returns, so a crash or SIGKILL of the game loses at most the frame in progress.
// Only a power cut or kernel crash can lose the last few frames (never half of one); we accept
// that rather than pay an fsync per frame.
//
// Checkpoints (copying the WAL back into the file, with its fsyncs) would otherwise stall
// whichever commit crosses the WAL's size limit; a background thread with its own connection
// runs them instead (see WalCheckpointer), so a frame's commit appends to the WAL, and only
// once in thousands of commits fsyncs the header of a WAL that starts again.
//
// Not thread-safe: the game thread owns it.
class PrefsStore {
public:
    // Opens (creating folders, file and table as needed) and loads every key. A file SQLite
    // finds is not a database or is malformed (or one holding another table or schema version)
    // is moved aside to <path>.corrupt-<N> and replaced by an empty one. When the machine is at
    // fault instead (an I/O error, a full disk, no permission, a read-only folder) the file is
    // left as it is, its values are loaded if they can be read, and the store keeps working in
    // memory until the next start (see durable()); likewise if no file can be made at all. A
    // row of a type the store never writes reads as missing, with a log line naming its key.
    static std::unique_ptr<PrefsStore> open(const std::string& path, Log& log);
    // No file at all; commitFrame only forgets what was pending.
    static std::unique_ptr<PrefsStore> inMemory();
    // $XDG_DATA_HOME/coachline/prefs.db, else $HOME/.local/share/coachline/prefs.db.
    static std::string defaultPath();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A missing key, or one holding text, reads 0.
    int GetInt(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    // A missing key, or one holding an integer, reads "".
    std::string GetString(const std::string& key) const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    // For tools and tests; saved by the next commitFrame like any other write.
    void DeleteAll();

    // Saves the frame's changes; does nothing if there are none. On failure the changes stay
    // pending and the next call retries them.
    void commitFrame();

    const std::string& path() const { return path_; }
    // False when there is no file behind the store (inMemory, or the file could not be made).
    bool durable() const { return db_ != nullptr; }
    // Keys changed but not yet on disk (a DeleteAll counts as one).
    std::size_t pendingWrites() const { return dirty_.size() + (clearPending_ ? 1 : 0); }

private:
    using Value = std::variant<int, std::string>;

    PrefsStore() = default;
    void set(const std::string& key, Value value);
    void closeDb();

    std::string path_;
    Log* log_ = nullptr;
    sqlite3* db_ = nullptr;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;

    std::unordered_map<std::string, Value> values_;
    std::unordered_set<std::string> dirty_;
    bool clearPending_ = false;
    // Set while commits keep failing, so a full disk logs once rather than every frame.
    std::string failing_;
    std::size_t failedCommits_ = 0;
};

} // namespace cl
