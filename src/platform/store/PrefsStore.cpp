#include "platform/store/PrefsStore.h"

#include "platform/core/Log.h"
#include "platform/store/WalCheckpointer.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace cl {
namespace {

// Bumped when the table changes shape; a file with another version is not ours to guess at.
constexpr int kSchemaVersion = 1;
// WAL pages (4 KB each) after which the background thread checkpoints. Large, because the commit
// after a complete checkpoint starts the log again and must fsync its header: that one fsync is
// left on the game thread, so it should come once in thousands of commits, not hundreds. A
// checkpoint copies each page once however often the log holds it, so a long log costs little.
constexpr int kCheckpointPages = 4000;

// No declared type on `value`, so SQLite keeps each value as bound: INTEGER or TEXT.
std::string createSchemaSql() {
    return "BEGIN;"
           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
           "PRAGMA user_version = " +
           std::to_string(kSchemaVersion) + ";COMMIT;";
}

class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    // Schema errors (a garbage file) already surface while preparing.
    int step() { return s_ ? (rc_ = sqlite3_step(s_)) : rc_; }
    sqlite3_stmt* get() const { return s_; }

    std::string text(int col) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s_, col))) : std::string();
    }

private:
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_OK;
};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

enum class Outcome {
    Ok,
    Unreadable,  // the file's own fault: move it aside
    Unavailable, // the environment's fault (locked, no permission, no space): leave the file be
    ReadOnly,    // readable but not writable: use its values, save nothing
};

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
    DbPtr db;
    bool wal = false;
    std::unordered_map<std::string, std::variant<int, std::string>> values;
    std::vector<std::string> skipped; // one line per row that could not be used
};

// SQLite's integrity report spans lines; the log takes one line per event.
std::string oneLine(std::string text) {
    constexpr std::size_t kMax = 200;
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

// Only SQLite's own verdict on the bytes condemns a file. Everything else (an I/O error, a full
// disk, no permission, a lock) is the machine's state, which the next start may not share.
bool isFileFault(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

Attempt fail(sqlite3* db, int rc) {
    Attempt a;
    a.outcome = isFileFault(rc) ? Outcome::Unreadable : Outcome::Unavailable;
    a.reason = oneLine(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // The system's own words say which of its faults it was (no permission, no space...). SQLite
    // records them only with these two codes; otherwise they are left over from an earlier call.
    if (const int primary = rc & 0xff; primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR)
        if (const int err = db ? sqlite3_system_errno(db) : 0; err != 0)
            a.reason += ": " + std::error_code(err, std::generic_category()).message();
    return a;
}

Attempt unreadable(std::string reason) {
    Attempt a;
    a.outcome = Outcome::Unreadable;
    a.reason = oneLine(std::move(reason));
    return a;
}

const char* typeName(int type) {
    switch (type) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "null";
    }
}

bool schemaMatches(sqlite3* db, int& rc) {
    Stmt info(db, "PRAGMA table_info(prefs)");
    int columns = 0;
    bool ok = true;
    while ((rc = info.step()) == SQLITE_ROW) {
        const std::string name = info.text(1);
        const int pk = sqlite3_column_int(info.get(), 5);
        ok = ok && ((columns == 0 && name == "key" && pk == 1) || (columns == 1 && name == "value" && pk == 0));
        ++columns;
    }
    return rc == SQLITE_DONE && ok && columns == 2;
}

// An empty file is a valid empty database; anything else must start with SQLite's magic.
// A file we cannot read at all passes here and is left to SQLite to judge.
bool looksLikeSqlite(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;
    char header[16] = {};
    in.read(header, sizeof header);
    const auto got = in.gcount();
    return got == 0 || (got == sizeof header && std::memcmp(header, "SQLite format 3", sizeof header) == 0);
}

// A file: URI for `path` with the given query; the path's own ?, # and % must not read as URI syntax.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// FileOnly is for a file that cannot be written (a read-only folder, a full disk): it reads the
// main file by itself, without the locks, WAL and WAL index that need a writable folder. Frames
// a killed game left in the WAL are not seen, but they stay there for the next start.
enum class Access { ReadWrite, FileOnly };

Attempt tryOpen(const std::string& path, Log& log, Access access = Access::ReadWrite) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        Attempt a;
        a.outcome = Outcome::Unavailable;
        a.reason = "something other than a file is in the way";
        return a;
    }

    // SQLite would open (and rewrite) a -wal/-shm lying next to garbage before noticing the garbage.
    if (fs::exists(status) && !looksLikeSqlite(path)) return unreadable("file is not a database");

    sqlite3* raw = nullptr;
    const int openRc =
        access == Access::ReadWrite
            ? sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            : sqlite3_open_v2(fileUri(path, "immutable=1").c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                              nullptr);
    DbPtr db(raw);
    // Opening reads nothing yet, so whatever fails here is the machine's doing, never the file's.
    if (openRc != SQLITE_OK) {
        Attempt a = fail(db.get(), openRc);
        a.outcome = Outcome::Unavailable;
        return a;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    // Until the file proves sound, closing must not checkpoint a suspect WAL into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another instance may be mid-commit; worth a short wait here, never during a frame.
    sqlite3_busy_timeout(db.get(), 1000);

    int rc = SQLITE_OK;
    {
        Stmt check(db.get(), "PRAGMA integrity_check");
        rc = check.step();
        if (rc != SQLITE_ROW) return fail(db.get(), rc);
        if (const std::string first = check.text(0); first != "ok")
            return unreadable("integrity check failed: " + first);
    }

    bool fresh = false;
    {
        Stmt objects(db.get(), "SELECT count(*) FROM sqlite_master");
        if ((rc = objects.step()) != SQLITE_ROW) return fail(db.get(), rc);
        Stmt version(db.get(), "PRAGMA user_version");
        if ((rc = version.step()) != SQLITE_ROW) return fail(db.get(), rc);
        const int objectCount = sqlite3_column_int(objects.get(), 0);
        const int userVersion = sqlite3_column_int(version.get(), 0);
        fresh = objectCount == 0 && userVersion == 0;
        if (!fresh) {
            if (!schemaMatches(db.get(), rc)) {
                if (rc != SQLITE_DONE) return fail(db.get(), rc);
                return unreadable("it does not hold a prefs table");
            }
            if (userVersion != kSchemaVersion)
                return unreadable("schema version " + std::to_string(userVersion) + ", expected " +
                                  std::to_string(kSchemaVersion));
        }
    }

    // A row another tool wrote in a shape we do not store is skipped, not the whole file: the key
    // reads as missing (its default) and the next write of it replaces the row.
    Attempt a;
    if (!fresh) {
        Stmt rows(db.get(), "SELECT key, value FROM prefs");
        while ((rc = rows.step()) == SQLITE_ROW) {
            const int keyType = sqlite3_column_type(rows.get(), 0);
            if (keyType != SQLITE_TEXT) {
                a.skipped.push_back(std::string("a row whose key is ") + typeName(keyType) + " is ignored");
                continue;
            }
            std::string key = rows.text(0);
            const int valueType = sqlite3_column_type(rows.get(), 1);
            if (valueType == SQLITE_INTEGER) {
                const std::int64_t v = sqlite3_column_int64(rows.get(), 1);
                if (v >= INT_MIN && v <= INT_MAX)
                    a.values.emplace(std::move(key), static_cast<int>(v));
                else
                    a.skipped.push_back("key '" + oneLine(key) + "' holds " + std::to_string(v) +
                                        ", beyond 32 bits; it reads as its default");
            } else if (valueType == SQLITE_TEXT) {
                a.values.emplace(std::move(key), rows.text(1));
            } else {
                a.skipped.push_back("key '" + oneLine(key) + "' holds " + typeName(valueType) +
                                    ", neither an integer nor text; it reads as its default");
            }
        }
        if (rc != SQLITE_DONE) return fail(db.get(), rc);
    }

    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        a.outcome = Outcome::ReadOnly;
        a.reason = "the file is read-only";
        return a;
    }

    {
        Stmt wal(db.get(), "PRAGMA journal_mode=WAL");
        if ((rc = wal.step()) != SQLITE_ROW) return fail(db.get(), rc);
        // Some file systems cannot do WAL; the rollback journal still keeps frames whole.
        const std::string mode = wal.text(0);
        a.wal = mode == "wal";
        if (!a.wal) log.line("PrefsStore: " + path + " runs in journal mode " + mode + " (WAL unavailable)");
    }
    if ((rc = sqlite3_exec(db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(db.get(), rc);
    if (fresh) {
        rc = sqlite3_exec(db.get(), createSchemaSql().c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Attempt f = fail(db.get(), rc);
            f.outcome = Outcome::Unavailable; // an empty file we could not write to is not worth keeping
            return f;
        }
    }
    // A busy file during play fails the commit at once; the next frame retries.
    sqlite3_busy_timeout(db.get(), 0);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    a.db = std::move(db);
    return a;
}

std::string sidePath(const std::string& path, const char* side) { return path + side; }

// Returns the new path, or an empty string with `error` set.
std::string moveAside(const std::string& path, std::string& error) {
    const char* const sides[] = {"-wal", "-shm"};
    auto taken = [&](const std::string& p) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(p, ec))) return true;
        for (const char* side : sides)
            if (fs::exists(fs::symlink_status(sidePath(p, side), ec))) return true;
        return false;
    };
    std::string target;
    for (int n = 1; n < 100000; ++n) {
        target = path + ".corrupt-" + std::to_string(n);
        if (!taken(target)) break;
        target.clear();
    }
    if (target.empty()) {
        error = "no free name";
        return {};
    }
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // A stale WAL next to a fresh file would be replayed into it, so it must go too.
    for (const char* side : sides) {
        const std::string from = sidePath(path, side);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, sidePath(target, side), ec);
        if (ec) {
            error = from + ": " + ec.message();
            return {};
        }
    }
    return target;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    return s;
}

} // namespace

std::unique_ptr<PrefsStore> PrefsStore::inMemory() { return std::unique_ptr<PrefsStore>(new PrefsStore()); }

std::unique_ptr<PrefsStore> PrefsStore::open(const std::string& path, Log& log) {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->path_ = path;
    store->log_ = &log;
    const std::string memoryOnly = "; keeping preferences in memory only";
    if (path.empty()) {
        log.line("PrefsStore: no file given" + memoryOnly);
        return store;
    }

    if (const fs::path parent = fs::path(path).parent_path(); !parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            log.line("PrefsStore: cannot create folder " + parent.string() + " for " + path + " (" + ec.message() +
                     ")" + memoryOnly);
            return store;
        }
    }

    Attempt a = tryOpen(path, log);
    if (a.outcome == Outcome::Unreadable) {
        std::string error;
        const std::string moved = moveAside(path, error);
        if (moved.empty()) {
            log.line("PrefsStore: " + path + " could not be read (" + a.reason + ") and could not be moved aside (" +
                     error + ")" + memoryOnly);
            return store;
        }
        log.line("PrefsStore: " + path + " could not be read (" + a.reason + "); moved it to " + moved +
                 " and started with an empty store");
        a = tryOpen(path, log);
        if (a.outcome == Outcome::Unreadable) a.outcome = Outcome::Unavailable; // no second round of moving
    }

    // The machine is at fault, not the file: leave it as it is, and play with what can be read.
    std::error_code ec;
    const bool haveFile = fs::is_regular_file(path, ec);
    if (a.outcome == Outcome::Unavailable && haveFile) {
        Attempt r = tryOpen(path, log, Access::FileOnly);
        if (r.outcome == Outcome::ReadOnly) {
            r.reason = a.reason;
            a = std::move(r);
        }
    }
    for (const std::string& line : a.skipped) log.line("PrefsStore: " + path + ": " + line);

    const std::string retry = "; the file is left as it is and the next start tries again";
    switch (a.outcome) {
    case Outcome::Ok:
        break;
    case Outcome::ReadOnly:
        store->values_ = std::move(a.values);
        log.line("PrefsStore: cannot write to " + path + " (" + a.reason +
                 "); loaded its values, and changes this session are kept in memory only" + retry);
        return store;
    case Outcome::Unavailable:
    case Outcome::Unreadable:
        log.line("PrefsStore: cannot open " + path + " (" + a.reason + ")" + memoryOnly + (haveFile ? retry : ""));
        return store;
    }

    sqlite3* db = a.db.get();
    store->begin_ = prepare(db, "BEGIN IMMEDIATE");
    store->commit_ = prepare(db, "COMMIT");
    store->rollback_ = prepare(db, "ROLLBACK");
    store->upsert_ = prepare(db, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    store->clear_ = prepare(db, "DELETE FROM prefs");
    if (!store->begin_ || !store->commit_ || !store->rollback_ || !store->upsert_ || !store->clear_) {
        log.line("PrefsStore: cannot prepare statements for " + path + " (" + sqlite3_errmsg(db) + ")" + memoryOnly);
        store->closeDb();
        a.db.reset();
        return store;
    }
    if (a.wal) {
        std::string error;
        store->checkpointer_ = WalCheckpointer::attach(db, path, kCheckpointPages, error);
        if (!store->checkpointer_)
            log.line("PrefsStore: no background checkpoints for " + path + " (" + oneLine(error) +
                     "); commits will checkpoint as they go");
    }
    store->db_ = a.db.release();
    store->values_ = std::move(a.values);
    return store;
}

std::string PrefsStore::defaultPath() {
    const fs::path tail = fs::path("coachline") / "prefs.db";
    // Relative values are invalid by the XDG rules and are ignored like an unset variable.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return (fs::path(xdg) / tail).string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (!home || !*home) return tail.string();
    return (fs::path(home) / ".local" / "share" / tail).string();
}

PrefsStore::~PrefsStore() {
    commitFrame();
    closeDb();
}

void PrefsStore::closeDb() {
    // First, so the writer is the last connection and its close folds the WAL into the file.
    checkpointer_.reset();
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &clear_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

int PrefsStore::GetInt(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : 0;
}

std::string PrefsStore::GetString(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

// Rewriting the same value is common (settings screens, per-frame updates) and costs no commit.
void PrefsStore::SetInt(const std::string& key, int value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, value);
    } else {
        if (const int* old = std::get_if<int>(&it->second); old && *old == value) return;
        it->second = value;
    }
    dirty_.insert(key);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, value);
    } else {
        if (const std::string* old = std::get_if<std::string>(&it->second); old && *old == value) return;
        it->second = value;
    }
    dirty_.insert(key);
}

void PrefsStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearPending_ = true;
}

void PrefsStore::commitFrame() {
    if (dirty_.empty() && !clearPending_) return;
    if (!db_) {
        dirty_.clear();
        clearPending_ = false;
        return;
    }

    int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    if (rc == SQLITE_DONE && clearPending_) {
        rc = sqlite3_step(clear_);
        sqlite3_reset(clear_);
    }
    for (auto key = dirty_.begin(); rc == SQLITE_DONE && key != dirty_.end(); ++key) {
        // Every dirty key is in values_: nothing removes single keys, and DeleteAll empties dirty_.
        const Value& value = values_.at(*key);
        sqlite3_bind_text(upsert_, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert_, 2, *i);
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
    }
    if (rc == SQLITE_DONE) {
        rc = sqlite3_step(commit_);
        sqlite3_reset(commit_);
    }

    if (rc == SQLITE_DONE) {
        if (failedCommits_ != 0 && log_)
            log_->line("PrefsStore: saving to " + path_ + " works again after " + std::to_string(failedCommits_) +
                       " failed frames");
        dirty_.clear();
        clearPending_ = false;
        failing_.clear();
        failedCommits_ = 0;
        if (checkpointer_ && log_)
            if (const std::string error = checkpointer_->takeError(); !error.empty())
                log_->line("PrefsStore: a background checkpoint of " + path_ + " failed (" + oneLine(error) +
                           "); the WAL keeps every change and the next one tries again");
        return;
    }

    // Read the message before ROLLBACK replaces it.
    const std::string message = oneLine(sqlite3_errmsg(db_));
    if (!sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    ++failedCommits_;
    if (message != failing_ && log_)
        log_->line("PrefsStore: could not save " + std::to_string(pendingWrites()) + " changes to " + path_ + " (" +
                   message + "); keeping them to retry next frame");
    failing_ = message;
}

} // namespace cl
