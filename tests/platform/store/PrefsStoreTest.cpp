/*
 * Checks a small key-value store kept in a SQLite file: typed reads and writes, saving by frame,
 * and recovery from crashes, damaged files and system faults. Tests built on the fixture get a
 * private temporary folder and a log that must be empty at the end, so a test that provokes a
 * message has to take it out first. Most write through one store and then judge the result through
 * another store, a raw SQLite connection or the file's bytes, because the writing store could
 * answer from its own memory. Crash tests fork a writer process and compare what it reported
 * through a pipe with what the file holds after the kill.
 */
#include "platform/store/PrefsStore.h"

#include "platform/core/Log.h"
#include "platform/store/FaultVfs.h"
#include "support/Files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using cl::Log;
using cl::PrefsStore;

namespace {

using cl::test::readFile;

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A linear congruential generator: unsigned overflow wraps, so a seed yields the same bytes on
// every run and a failure can be repeated. Bits 16 to 23 are taken because the low bits of such a
// generator repeat after short cycles.
std::string garbage(unsigned seed, std::size_t size) {
    std::string s;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        s.push_back(static_cast<char>(seed >> 16));
    }
    return s;
}

// A plain connection, for looking at the file behind the store's back.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        // sqlite3_open creates a missing file, which makeDb relies on. It also goes through the
        // default VFS, so a RawDb made while a FaultVfs is alive would meet the same faults.
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << path;
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) ADD_FAILURE() << sql << ": " << err;
        // err stays null when the statement succeeds, and sqlite3_free accepts null, so one call
        // covers both outcomes.
        sqlite3_free(err);
    }
    // First column of the first row, as text.
    std::string scalar(const std::string& sql) {
        // Stays null if preparing fails; sqlite3_finalize ignores null, so the single cleanup
        // below serves both paths.
        sqlite3_stmt* s = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(s, 0);
            // The text belongs to the statement and dies with sqlite3_finalize, so it is copied
            // into out first. An SQL NULL becomes "<null>" to keep it apart from empty text.
            out = t ? reinterpret_cast<const char*>(t) : "<null>";
        } else {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
        }
        // Finalizing comes after the error message is read, and before the connection can close:
        // sqlite3_close refuses while a statement is still open.
        sqlite3_finalize(s);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

class PrefsStoreTest : public ::testing::Test {
protected:
    PrefsStoreTest() {
        // A writable array, since mkdtemp puts the generated name over the X characters in place.
        char tmpl[] = "/tmp/coachline-prefs-XXXXXX";
        dir_ = mkdtemp(tmpl);
        // Nested, so every test also shows the folders get created.
        file_ = (dir_ / "data" / "coachline" / "prefs.db").string();
        log_.setEcho(false);
    }
    ~PrefsStoreTest() override {
        std::error_code ec;
        // The error_code overload reports instead of throwing, as an exception leaving a
        // destructor would end the whole test run.
        fs::remove_all(dir_, ec);
    }
    // Any line a test did not expect (a spurious move aside, a failed commit) is a fault.
    void TearDown() override {
        // Runs after the test body has returned, so stores held in its locals are already closed
        // and anything they logged while closing is checked too.
        for (const auto& line : log_.lines()) ADD_FAILURE() << "unexpected log line: " << line;
    }

    // Each call makes an independent store on the same file. Tests open a second one while the
    // first is still alive to see what has really been saved.
    std::unique_ptr<PrefsStore> open() { return PrefsStore::open(file_, log_); }
    // Copies the lines and then clears the log, so a later call, or TearDown, sees only what was
    // logged since.
    std::vector<std::string> takeLog() {
        auto lines = log_.lines();
        log_.clear();
        return lines;
    }

    fs::path dir_;
    std::string file_;
    Log log_;
};

TEST_F(PrefsStoreTest, MissingKeysReadAsDefaults) {
    auto onDisk = open();
    ASSERT_TRUE(onDisk->durable());
    EXPECT_EQ(onDisk->path(), file_);
    // The memory store must give the same defaults as the file store; durable() is what tells them
    // apart.
    auto memory = PrefsStore::inMemory();
    EXPECT_FALSE(memory->durable());
    for (PrefsStore* store : {onDisk.get(), memory.get()}) {
        EXPECT_EQ(store->GetInt("FirstTime"), 0);
        EXPECT_EQ(store->GetString("PlayerName"), "");
        EXPECT_FALSE(store->HasKey("FirstTime"));
        EXPECT_FALSE(store->HasKey(""));
    }
    memory->SetInt("lives", 3);
    memory->commitFrame();
    EXPECT_EQ(memory->GetInt("lives"), 3);
    // A commit has to empty the pending set even with no file behind it, or a memory store would
    // gather changes for as long as it runs.
    EXPECT_EQ(memory->pendingWrites(), 0u);
}

TEST_F(PrefsStoreTest, KeysAreCaseSensitive) {
    {
        auto store = open();
        store->SetInt("FirstTime", 1);
        EXPECT_FALSE(store->HasKey("FIRSTTIME"));
        EXPECT_FALSE(store->HasKey("firsttime"));
        EXPECT_EQ(store->GetInt("FIRSTTIME"), 0);
        // Both spellings must live side by side: writing one leaves the other at 1, and both rows
        // survive the reopen.
        store->SetInt("FIRSTTIME", 2);
        EXPECT_EQ(store->GetInt("FirstTime"), 1);
        store->commitFrame();
    }
    auto again = open();
    EXPECT_EQ(again->GetInt("FirstTime"), 1);
    EXPECT_EQ(again->GetInt("FIRSTTIME"), 2);
    EXPECT_FALSE(again->HasKey("firstTime"));
}

// One sequence of writes to a single key and what both getters must return afterwards. The getter
// of the type not written last gives its default: 7 then "seven" reads as 0 and "seven".
struct TypeCase {
    const char* name;
    std::vector<std::variant<int, std::string>> writes; // in order, to one key
    int asInt;
    std::string asText;
};

TEST_F(PrefsStoreTest, EachKeyHoldsTheTypeLastWritten) {
    const std::vector<TypeCase> cases = {
        {"int read as text", {5}, 5, ""},
        {"text FALSE read as int", {std::string("FALSE")}, 0, "FALSE"},
        {"digits in text are not parsed", {std::string("42")}, 0, "42"},
        {"int replaced by text", {7, std::string("seven")}, 0, "seven"},
        {"text replaced by int", {std::string("seven"), 7}, 7, ""},
        {"int to text and back", {7, std::string("seven"), 8}, 8, ""},
        {"zero is still a stored key", {0}, 0, ""},
        {"empty text is still a stored key", {std::string()}, 0, ""},
        {"negative", {-1}, -1, ""},
        {"most negative", {INT_MIN}, INT_MIN, ""},
        {"most positive", {INT_MAX}, INT_MAX, ""},
    };
    int n = 0;
    for (const TypeCase& c : cases) {
        // Replacing within one frame and across frames reach the file by different routes.
        for (bool frameEach : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (frameEach ? ", a frame per write" : ", one frame"));
            // The counter gives every run a file of its own, case0.db to case21.db for 11 cases in
            // two modes, so a value left by an earlier run cannot make a later one pass.
            const std::string path = (dir_ / ("case" + std::to_string(n++) + ".db")).string();
            // Used twice: on the store that did the writing, and on a fresh one that can only know
            // what reached the file.
            auto check = [&](const PrefsStore& s) {
                EXPECT_TRUE(s.HasKey("v"));
                EXPECT_EQ(s.GetInt("v"), c.asInt);
                EXPECT_EQ(s.GetString("v"), c.asText);
            };
            {
                auto store = PrefsStore::open(path, log_);
                for (const auto& w : c.writes) {
                    // get_if gives null when the variant holds text, which selects the SetString
                    // branch.
                    if (const int* i = std::get_if<int>(&w))
                        store->SetInt("v", *i);
                    else
                        store->SetString("v", std::get<std::string>(w));
                    if (frameEach) store->commitFrame();
                }
                check(*store);
                // In the frame-per-write mode everything is already saved here, so this is also a
                // commit with nothing to do.
                store->commitFrame();
            }
            check(*PrefsStore::open(path, log_));
        }
    }
}

TEST_F(PrefsStoreTest, WritesReachTheFileOnlyWhenCommitted) {
    auto store = open();
    store->SetInt("coins", 120);
    store->SetString("name", "Ada");
    EXPECT_EQ(store->pendingWrites(), 2u);
    // The temporary store reads the file while the two writes are pending, so it must not find
    // them; it is closed again at the end of the statement.
    EXPECT_FALSE(open()->HasKey("coins"));

    store->commitFrame();
    EXPECT_EQ(store->pendingWrites(), 0u);
    {
        auto other = open();
        EXPECT_EQ(other->GetInt("coins"), 120);
        EXPECT_EQ(other->GetString("name"), "Ada");
    }

    // Closing saves whatever the last frame left pending.
    store->SetInt("coins", 121);
    // Destroys the store without a commitFrame, so 121 can only reach the file through the closing
    // save.
    store.reset();
    EXPECT_EQ(open()->GetInt("coins"), 121);
}

TEST_F(PrefsStoreTest, CommitWritesOnlyRealChanges) {
    auto store = open();
    store->SetInt("a", 1);
    store->SetString("b", "x");
    store->commitFrame();
    // SQLite changes data_version on a connection when some other connection commits. The values
    // compare only within one connection, so this one stays open for the whole test.
    RawDb raw(file_);
    const std::string before = raw.scalar("PRAGMA data_version");

    store->commitFrame();
    // Setting the value a key already holds must not count as a change, so nothing becomes pending
    // and the commit below has no reason to write.
    store->SetInt("a", 1);
    store->SetString("b", "x");
    EXPECT_EQ(store->pendingWrites(), 0u);
    store->commitFrame();
    EXPECT_EQ(raw.scalar("PRAGMA data_version"), before) << "a frame without changes touched the file";

    store->SetInt("a", 2);
    store->SetInt("a", 3);
    // Two writes to one key in a frame count once, and only the last value, 3, reaches the table.
    EXPECT_EQ(store->pendingWrites(), 1u);
    store->commitFrame();
    EXPECT_NE(raw.scalar("PRAGMA data_version"), before);
    EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'a'"), "3");
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM prefs"), "2");
}

TEST_F(PrefsStoreTest, KeysAndTextThatLookLikeSqlRoundTrip) {
    // Covers quotes, statement endings, parameter markers, LIKE wildcards, non-ASCII text and the
    // empty key. The key with an embedded NUL is built with its length, 3 + 1 + 6 = 10, because a
    // plain literal would stop at the NUL.
    const std::vector<std::string> keys = {
        "'",
        "''",
        "\"",
        "it's",
        "'; DROP TABLE prefs; --",
        "x'); DELETE FROM prefs; --",
        "?1",
        ":name",
        "%_*",
        std::string("nul\0inside", 10),
        "Straße 🚌",
        "",
    };
    {
        auto store = open();
        // A row that is saved first and not touched again: had any key or text below run as SQL,
        // it would be gone at the reopen.
        store->SetInt("canary", 99);
        store->commitFrame();
        for (const auto& k : keys) {
            store->SetString(k, k + "'); DROP TABLE prefs; --");
            // The prefix keeps the integer entries apart from the text entries. The stored length
            // also shows whether a key was cut short.
            store->SetInt("int" + k, static_cast<int>(k.size()));
        }
        store->commitFrame();
    }
    auto store = open();
    EXPECT_EQ(store->GetInt("canary"), 99);
    for (const auto& k : keys) {
        SCOPED_TRACE(k);
        EXPECT_EQ(store->GetString(k), k + "'); DROP TABLE prefs; --");
        EXPECT_EQ(store->GetInt("int" + k), static_cast<int>(k.size()));
    }
    // The key with the NUL must have been kept whole; cut at the NUL it would show up as "nul".
    EXPECT_FALSE(store->HasKey("nul"));
    // One canary plus a text row and an integer row for each of the 12 keys gives 25, so no two
    // keys were merged and no stray row was added.
    EXPECT_EQ(RawDb(file_).scalar("SELECT count(*) FROM prefs"), std::to_string(1 + 2 * keys.size()));
}

TEST_F(PrefsStoreTest, FailedCommitKeepsChangesForTheNextFrame) {
    auto store = open();
    store->SetInt("base", 1);
    store->commitFrame();

    RawDb blocker(file_);
    // IMMEDIATE takes the write lock at once instead of at the first write. Readers are not shut
    // out, which lets the row count below run while the lock is held.
    blocker.exec("BEGIN IMMEDIATE"); // holds the only write lock

    store->SetInt("coins", 5);
    store->SetString("name", "Ada");
    store->commitFrame();
    // The failed commit must leave both changes pending. Overwriting coins with 6 then replaces
    // its pending value, so the retry saves 6 and not 5.
    EXPECT_EQ(store->pendingWrites(), 2u);
    store->SetInt("coins", 6);
    store->commitFrame(); // same failure again: must not flood the log
    const auto lines = takeLog();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file_), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("database is locked"), std::string::npos) << lines[0];
    // Only base is in the table: a failed commit leaves no part of its frame behind.
    EXPECT_EQ(RawDb(file_).scalar("SELECT count(*) FROM prefs"), "1");

    blocker.exec("ROLLBACK");
    store->commitFrame();
    EXPECT_EQ(store->pendingWrites(), 0u);
    ASSERT_EQ(takeLog().size(), 1u); // says saving works again
    store.reset();
    auto again = open();
    EXPECT_EQ(again->GetInt("coins"), 6);
    EXPECT_EQ(again->GetString("name"), "Ada");
    EXPECT_EQ(again->GetInt("base"), 1);
}

// Frames back to back, faster than any checkpoint can keep up with, still keep the WAL bounded:
// without checkpoints these 8,000 commits of two pages each would leave over 60 MB of log. Then
// closing leaves one whole file and no log to replay.
TEST_F(PrefsStoreTest, WalStaysBoundedAndClosingFoldsItIntoTheFile) {
    constexpr std::uintmax_t kBound = 40u << 20; // twice the background checkpoint's 16 MB, and some
    std::uintmax_t largest = 0;
    {
        auto store = open();
        for (int i = 0; i < 8000; ++i) {
            // Each of the 200 number keys comes round again with a new value, and each text
            // changes its letter every time, so no frame is skipped as unchanged.
            store->SetInt("k" + std::to_string(i % 200), i);
            store->SetString("text" + std::to_string(i % 2), std::string(3000, static_cast<char>('a' + i % 26)));
            store->commitFrame();
            std::error_code ec;
            // The log file may be absent at this moment; the error_code overload then sets ec and
            // the size is not used.
            if (const auto size = fs::file_size(file_ + "-wal", ec); !ec) largest = std::max(largest, size);
        }
    }
    EXPECT_LT(largest, kBound);
    // SQLite deletes the log when the last connection closes after copying it into the database,
    // so a leftover here would mean the closing did not finish.
    EXPECT_FALSE(fs::exists(file_ + "-wal"));
    // Racing the background checkpoint this hard, a commit may find the file busy now and then:
    // that frame's changes wait for the next, which is what the store promises. Anything else
    // logged is still a fault.
    for (const std::string& line : takeLog()) {
        const bool retried = line.find("(database is locked); keeping them to retry next frame") != std::string::npos ||
                             line.find(" works again after ") != std::string::npos;
        if (!retried) ADD_FAILURE() << "unexpected log line: " << line;
    }
    auto again = open();
    // The last frame is i = 7999: 7999 % 200 = 199, 7999 % 2 = 1 and 7999 % 26 = 17, so it wrote
    // k199 and filled text1 with 'r'.
    EXPECT_EQ(again->GetInt("k199"), 7999);
    EXPECT_EQ(again->GetString("text1"), std::string(3000, static_cast<char>('a' + 7999 % 26)));
}

TEST_F(PrefsStoreTest, DeleteAllIsSavedByTheNextCommit) {
    auto store = open();
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->commitFrame();

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    // The deletion is only pending, so a second store still finds the old key in the file.
    EXPECT_TRUE(open()->HasKey("a"));

    // Set after DeleteAll in the same frame: the commit must clear the old rows and still keep
    // this one, so the order of the two matters.
    store->SetInt("c", 3);
    store->commitFrame();
    store.reset();
    auto again = open();
    EXPECT_FALSE(again->HasKey("a"));
    EXPECT_FALSE(again->HasKey("b"));
    EXPECT_EQ(again->GetInt("c"), 3);
}

// Reads one whole int, looping because a pipe read may return fewer bytes than asked. Returns
// false on a timeout, an error or end of file, and may then have overwritten part of out, so
// callers copy the value only after true.
bool readInt(int fd, int& out) {
    char* p = reinterpret_cast<char*>(&out);
    std::size_t got = 0;
    while (got < sizeof out) {
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, 30000) <= 0) return false; // a hung child must not hang the suite
        const ssize_t n = read(fd, p + got, sizeof out - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Runs a writer that commits frames from `first` on, and SIGKILLs it once it has reported
// `atLeast` more of them. Returns the last frame it reported as committed.
int killWriterMidBurst(const std::string& path, int first, int atLeast, int keys) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // The child only writes. It leaves through _exit on every path, so it runs neither the
        // store's closing save nor the test framework's cleanup, both of which would blur the
        // result.
        close(pipeFds[0]);
        Log log;
        log.setEcho(false);
        auto store = PrefsStore::open(path, log);
        if (!store->durable() || !log.lines().empty()) _exit(2);
        for (int i = first; i < INT_MAX; ++i) {
            store->SetInt("frame", i);
            store->SetInt("k" + std::to_string(i % keys), i);
            store->SetString("text", "frame " + std::to_string(i));
            store->commitFrame();
            // Changes still pending mean that the commit failed, so this frame must not be
            // reported. The exit codes 2, 3 and 4 tell the failures apart in the parent's message.
            if (store->pendingWrites() != 0) _exit(3);
            // Reported only after the commit, so each number the parent reads is a frame that the
            // file must hold.
            if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
        }
        _exit(0);
    }
    // The parent has to drop its copy of the write end, or the draining loop would see no end of
    // file once the child is dead and would sit out the 30-second timeout.
    close(pipeFds[1]);
    int reported = 0;
    int frame = 0;
    while (reported < first + atLeast && readInt(pipeFds[0], frame)) reported = frame;
    kill(child, SIGKILL);
    while (readInt(pipeFds[0], frame)) reported = frame; // whatever it said before dying
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A writer that stopped by itself was not killed in the middle of its work, so the round would
    // prove nothing.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own, status " << status;
    EXPECT_GE(reported, first + atLeast);
    return reported;
}

TEST_F(PrefsStoreTest, KillDuringABurstOfFramesLosesNoCommittedFrame) {
    constexpr int kKeys = 50;
    int next = 1;
    // Several rounds: each writer resumes on a file the previous one was killed over, and runs
    // long enough to cross a WAL checkpoint.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int reported = killWriterMidBurst(file_, next, 1500, kKeys);
        // Stops before the file is opened if the writer failed, as the checks below would then
        // only add misleading errors.
        ASSERT_FALSE(::testing::Test::HasFailure());

        EXPECT_EQ(RawDb(file_).scalar("PRAGMA integrity_check"), "ok");
        auto store = open();
        const int f = store->GetInt("frame");
        // May be greater than reported: the kill can land after a commit and before its number was
        // written to the pipe. All checks below use f, the frame the file itself claims.
        ASSERT_GE(f, reported);
        EXPECT_EQ(store->GetString("text"), "frame " + std::to_string(f));
        for (int j = 0; j < kKeys; ++j) {
            // For f = 1523 and j = 30, (1523 - 30) % 50 = 43, so k30 was last written in frame
            // 1480. Adding kKeys before the second modulo keeps the distance from going negative
            // if f were below j. A mismatch means the file mixes frames.
            const int latest = f - ((f - j) % kKeys + kKeys) % kKeys; // last frame <= f that wrote k<j>
            EXPECT_EQ(store->GetInt("k" + std::to_string(j)), latest) << "k" << j << " in frame " << f;
        }
        // Frame numbers go on rising across rounds, so a value left by an earlier writer cannot
        // pass for a new one.
        next = f + 1;
    }
}

// The connection closes on return, so the file is complete before a caller reads or damages its
// bytes.
void makeDb(const fs::path& p, const std::string& sql) {
    RawDb db(p.string());
    db.exec(sql);
}

// A sound store file with enough rows to span many pages.
void makeBigStore(const fs::path& p) {
    // The rollback journal mode keeps all rows in the main file, with no log beside it, so the
    // tests can damage or cut that one file. A single transaction spares 2,000 separate commits.
    std::string sql = "PRAGMA journal_mode=DELETE;"
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                      "PRAGMA user_version=1; BEGIN;";
    for (int i = 0; i < 2000; ++i)
        sql += "INSERT INTO prefs VALUES('key" + std::to_string(i) + "', 'some value " + std::to_string(i) + "');";
    makeDb(p, sql + "COMMIT;");
}

// Callers append their own INSERT, so a file made with it differs from a sound store only in the
// rows.
constexpr const char* kOurSchema = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                   "PRAGMA user_version=1;";

struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

TEST_F(PrefsStoreTest, UnreadableFileIsMovedAsideAndReplaced) {
    // From files that are not SQLite at all, through valid databases with the wrong table or
    // version, to stores with the right schema and broken contents. Each must end the same way:
    // moved aside whole and replaced.
    const std::vector<BadFile> cases = {
        {"garbage bytes", [](const fs::path& p) { writeFile(p, garbage(1, 8192)); }},
        {"short text file", [](const fs::path& p) { writeFile(p, "coins=3\n"); }},
        {"another program's database", [](const fs::path& p) { makeDb(p, "CREATE TABLE scores(x); INSERT INTO scores VALUES(1);"); }},
        {"prefs table of another shape",
         [](const fs::path& p) { makeDb(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, ival INTEGER, sval TEXT); PRAGMA user_version=1;"); }},
        {"unknown schema version",
         [](const fs::path& p) { makeDb(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID; PRAGMA user_version=7;"); }},
        {"damaged page",
         [](const fs::path& p) {
             makeBigStore(p);
             std::string bytes = readFile(p);
             // Overwrites 4,096 bytes from offset 16,384. The length of the file and the header at
             // its start stay as they were, so the damage lies in the body of an otherwise
             // recognisable database.
             bytes.replace(4 * 4096, 4096, garbage(2, 4096));
             writeFile(p, bytes);
         }},
        {"truncated file",
         [](const fs::path& p) {
             makeBigStore(p);
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
    };
    int n = 0;
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = dir_ / ("bad" + std::to_string(n++)) / "prefs.db";
        fs::create_directories(p.parent_path());
        c.make(p);
        // Taken before the store opens the file, so the copy moved aside can be compared byte for
        // byte.
        const std::string original = readFile(p);
        const std::string moved = p.string() + ".corrupt-1";
        {
            auto store = PrefsStore::open(p.string(), log_);
            EXPECT_TRUE(store->durable());
            EXPECT_FALSE(store->HasKey("speed"));
            // The damaged and truncated files did hold key1. It must not show up: a broken store
            // is replaced as a whole, not loaded in part.
            EXPECT_FALSE(store->HasKey("key1"));
            const auto lines = takeLog();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
            // rfind with position 0 can match only at the start of the line, so this is a prefix
            // test.
            EXPECT_EQ(lines[0].rfind("PrefsStore: " + p.string() + " could not be read (", 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find("moved it to " + moved + " and started with an empty store"), std::string::npos)
                << lines[0];
            EXPECT_EQ(readFile(moved), original);
            // Saved by the closing of the store, which shows that the replacement file takes
            // writes. Opening it again must not move anything aside a second time.
            store->SetInt("after", 1);
        }
        auto again = PrefsStore::open(p.string(), log_);
        EXPECT_EQ(again->GetInt("after"), 1);
        EXPECT_FALSE(fs::exists(p.string() + ".corrupt-2"));
    }
}

// Another tool may write a value of a type the game never stores; that one key reads as its
// default and every other key of the file is kept.
TEST_F(PrefsStoreTest, ValueOfAnotherTypeReadsAsTheDefaultAndKeepsTheRest) {
    struct Case {
        const char* name;
        const char* row;
        const char* says; // in the log line
    };
    // The two integers lie just outside what fits: 4294967296 is 2^32, which cut to 32 bits would
    // pass for a stored 0, and -2147483649 is one below INT_MIN.
    const std::vector<Case> cases = {
        {"real value", "('speed', 1.5)", "key 'speed' holds a real number"},
        {"blob value", "('speed', x'00ff')", "key 'speed' holds a blob"},
        {"null value", "('speed', NULL)", "key 'speed' holds null"},
        {"integer beyond 32 bits", "('speed', 4294967296)", "key 'speed' holds 4294967296, beyond 32 bits"},
        {"integer below 32 bits", "('speed', -2147483649)", "key 'speed' holds -2147483649, beyond 32 bits"},
        {"blob key", "(x'00ff', 7)", "a row whose key is a blob is ignored"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = dir_ / ("odd" + std::to_string(n++) + ".db");
        makeDb(p, std::string(kOurSchema) + "INSERT INTO prefs VALUES('coins', 5), ('name', 'Ada'), " + c.row + ";");
        {
            auto store = PrefsStore::open(p.string(), log_);
            EXPECT_TRUE(store->durable());
            EXPECT_EQ(store->GetInt("coins"), 5);
            EXPECT_EQ(store->GetString("name"), "Ada");
            EXPECT_FALSE(store->HasKey("speed"));
            EXPECT_EQ(store->GetInt("speed"), 0);
            EXPECT_EQ(store->GetString("speed"), "");
            const auto lines = takeLog();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].rfind("PrefsStore: " + p.string() + ": " + c.says, 0), 0u) << lines[0];
            // Writing the key replaces the odd row, so the next open logs nothing about it;
            // TearDown would catch a line that came back.
            store->SetInt("speed", 3);
        }
        EXPECT_FALSE(fs::exists(p.string() + ".corrupt-1"));
        auto again = PrefsStore::open(p.string(), log_);
        EXPECT_EQ(again->GetInt("speed"), 3);
        EXPECT_EQ(again->GetInt("coins"), 5);
        if (std::string(c.name) == "blob key") takeLog(); // that row stays, and is named again
    }
}

// The machine's faults (a full disk, failing reads, no permission, a read-only folder) are not
// the file's: it stays where it is, untouched, the game plays from memory with whatever could be
// read, and the next start, with the fault gone, has every value back.
TEST_F(PrefsStoreTest, MachineFaultsKeepTheFileForTheNextStart) {
    struct Case {
        const char* name;
        test::Fault fault;
        // Whether the stored values can still be read under the fault. A full disk and a read-only
        // folder hinder only writing; the other two hinder reading itself.
        bool valuesRead;
        const char* why; // the system's words, in the log line
    };
    const std::vector<Case> cases = {
        {"disk full", test::Fault::DiskFull, true, "No space left on device"},
        {"read error", test::Fault::ReadError, false, "Input/output error"},
        {"no permission", test::Fault::NoPermission, false, "Permission denied"},
        {"read-only folder", test::Fault::ReadOnlyFolder, true, "Permission denied"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir_ / ("machine" + std::to_string(n++)) / "prefs.db").string();
        {
            auto store = PrefsStore::open(path, log_);
            store->SetInt("coins", 5);
            store->SetString("name", "Ada");
        }
        // Read after the first store has closed and saved its values, and before the fault begins,
        // as the reference for an untouched file.
        const std::string before = readFile(path);
        {
            // Declared before the store so that it is destroyed after it: the store's files were
            // opened through this VFS and must be closed while it still exists.
            test::FaultVfs fault(c.fault);
            auto store = PrefsStore::open(path, log_);
            EXPECT_FALSE(store->durable());
            EXPECT_EQ(store->GetInt("coins"), c.valuesRead ? 5 : 0);
            EXPECT_EQ(store->GetString("name"), c.valuesRead ? "Ada" : "");
            const auto lines = takeLog();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(c.valuesRead ? "loaded its values" : "memory only"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("the file is left as it is and the next start tries again"), std::string::npos)
                << lines[0];
            // The change lives only in this store. After the fault the file must still say 5, not
            // 6.
            store->SetInt("coins", 6); // played from memory
            store->commitFrame();
            EXPECT_EQ(store->GetInt("coins"), 6);
        }
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
        EXPECT_EQ(readFile(path), before);
        auto again = PrefsStore::open(path, log_);
        EXPECT_TRUE(again->durable());
        EXPECT_EQ(again->GetInt("coins"), 5);
        EXPECT_EQ(again->GetString("name"), "Ada");
    }
}

TEST_F(PrefsStoreTest, EachCorruptionGetsItsOwnName) {
    fs::create_directories(fs::path(file_).parent_path());
    const std::string first = garbage(3, 4096);
    writeFile(file_, first);
    // Leftover side files must go with the database: left in place, they would sit beside the new
    // file under the names SQLite uses for its own log and index.
    writeFile(file_ + "-wal", "stale wal");
    writeFile(file_ + "-shm", "stale shm");
    {
        auto store = open();
        EXPECT_TRUE(store->durable());
        EXPECT_TRUE(log_.contains("PrefsStore: " + file_ + " could not be read (file is not a database); moved it to " +
                                  file_ + ".corrupt-1 and started with an empty store"));
        log_.clear();
    }
    // The suffix comes after the new name, so the set keeps the naming SQLite expects: the
    // database name followed by -wal or -shm.
    EXPECT_EQ(readFile(file_ + ".corrupt-1-wal"), "stale wal");
    EXPECT_EQ(readFile(file_ + ".corrupt-1-shm"), "stale shm");

    const std::string second = garbage(4, 4096);
    // The name .corrupt-1 is taken by now, so this file must get .corrupt-2 and leave the first
    // copy as it was.
    writeFile(file_, second);
    {
        auto store = open();
        EXPECT_TRUE(store->durable());
        const auto lines = takeLog();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(file_ + ".corrupt-2"), std::string::npos) << lines[0];
        store->SetString("name", "Ada");
    }
    EXPECT_EQ(readFile(file_ + ".corrupt-1"), first);
    EXPECT_EQ(readFile(file_ + ".corrupt-2"), second);
    // The second file had no log beside it, so none may appear next to its copy.
    EXPECT_FALSE(fs::exists(file_ + ".corrupt-2-wal"));
    EXPECT_EQ(open()->GetString("name"), "Ada");
}

TEST_F(PrefsStoreTest, EmptyFileIsAdoptedNotMovedAside) {
    fs::create_directories(fs::path(file_).parent_path());
    writeFile(file_, "");
    // The temporary store is destroyed at the end of the statement, and that is what saves the
    // value. SQLite treats a file of zero length as an empty database, so nothing here is corrupt.
    open()->SetInt("a", 1);
    EXPECT_EQ(open()->GetInt("a"), 1);
    EXPECT_FALSE(fs::exists(file_ + ".corrupt-1"));
}

TEST_F(PrefsStoreTest, PathThatCannotBeCreatedKeepsWorkingInMemory) {
    const fs::path blocker = dir_ / "blocker";
    writeFile(blocker, "a file, not a folder");
    fs::create_directories(dir_ / "taken" / "prefs.db");
    const std::vector<std::string> paths = {
        (blocker / "coachline" / "prefs.db").string(), // a file where a folder must go
        (dir_ / "taken" / "prefs.db").string(),         // a folder where the file must go
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        auto store = PrefsStore::open(path, log_);
        EXPECT_FALSE(store->durable());
        const auto lines = takeLog();
        // One line for the failed open; the writes and the commit that follow must not log more,
        // or TearDown reports them.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("memory only"), std::string::npos) << lines[0];

        store->SetInt("coins", 5);
        store->SetString("name", "Ada");
        store->commitFrame();
        EXPECT_EQ(store->GetInt("coins"), 5);
        EXPECT_EQ(store->GetString("name"), "Ada");
        EXPECT_EQ(store->pendingWrites(), 0u);
    }
    // Whatever stood in the way is left alone: the file keeps its text, and the folder gains no
    // files and is not renamed.
    EXPECT_EQ(readFile(blocker), "a file, not a folder");
    EXPECT_TRUE(fs::is_empty(dir_ / "taken" / "prefs.db"));
    EXPECT_FALSE(fs::exists(dir_ / "taken" / "prefs.db.corrupt-1"));
}

// Puts an environment variable back when the scope ends, also when a test returns early, so a
// changed HOME does not leak into later tests of the same process.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        // The value is copied because the pointer from getenv may go stale once the variable is
        // set again.
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    void set(const char* v) {
        if (v)
            setenv(name_, v, 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* name_;
    // Empty means the variable was not set, which is restored by unsetting it; a variable set to
    // empty text is put back as empty text.
    std::optional<std::string> old_;
};

TEST(PrefsStoreDefaultPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        std::string want;
    };
    // Only an absolute XDG_DATA_HOME counts, with or without a trailing slash. Unset, empty and
    // relative values all fall back to the folder under HOME.
    const std::vector<Case> cases = {
        {"/xdg/data", "/xdg/data/coachline/prefs.db"},
        {"/xdg/data/", "/xdg/data/coachline/prefs.db"},
        {nullptr, "/home/ada/.local/share/coachline/prefs.db"},
        {"", "/home/ada/.local/share/coachline/prefs.db"},
        {"relative/data", "/home/ada/.local/share/coachline/prefs.db"},
    };
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    // Fixed so that the expected paths do not depend on who runs the tests; both guards restore
    // the real values at the end.
    home.set("/home/ada");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        xdg.set(c.xdg);
        EXPECT_EQ(PrefsStore::defaultPath(), c.want);
    }
}

} // namespace
