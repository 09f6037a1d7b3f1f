#pragma once
// A SQLite VFS over the default one that makes the machine misbehave the way real machines do:
// a full disk, failing reads, a file without permission, a read-only folder. Installed as the
// default VFS for its lifetime, so the code under test opens files exactly as it always does.
#include <sqlite3.h>

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace test {

enum class Fault {
    None,
    DiskFull,       // every write fails; the WAL index cannot grow
    ReadError,      // reading the database fails
    NoPermission,   // the database cannot be opened at all
    ReadOnlyFolder, // the database opens read-only; nothing can be made or removed next to it
};

class FaultVfs {
public:
    explicit FaultVfs(Fault f) {
        base() = sqlite3_vfs_find(nullptr);
        fault() = f;
        vfs_ = *base();
        vfs_.zName = "coachline-fault";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base()->szOsFile;
        vfs_.pNext = nullptr;
        vfs_.xOpen = &open;
        vfs_.xDelete = &remove;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultVfs() { sqlite3_vfs_unregister(&vfs_); }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

private:
    struct File {
        sqlite3_file file;
        sqlite3_file* real;
        bool mainDb;
    };

    static sqlite3_vfs*& base() {
        static sqlite3_vfs* b = nullptr;
        return b;
    }
    static std::atomic<Fault>& fault() {
        static std::atomic<Fault> f{Fault::None};
        return f;
    }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    // As the system call would have failed: SQLite asks errno what went wrong.
    static int failWith(int err, int rc) {
        errno = err;
        return rc;
    }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        File* f = reinterpret_cast<File*>(file);
        f->file.pMethods = nullptr;
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        const Fault now = fault();
        if (now == Fault::NoPermission && f->mainDb) return failWith(EACCES, SQLITE_CANTOPEN);
        if (now == Fault::ReadOnlyFolder) {
            if ((flags & SQLITE_OPEN_CREATE) && name && access(name, F_OK) != 0)
                return failWith(EACCES, SQLITE_CANTOPEN);
            if (flags & SQLITE_OPEN_READWRITE)
                flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = base()->xOpen(base(), name, f->real, flags, outFlags);
        if (f->real->pMethods) f->file.pMethods = &methods();
        return rc;
    }
    static int remove(sqlite3_vfs*, const char* name, int syncDir) {
        if (fault() == Fault::ReadOnlyFolder) return SQLITE_IOERR_DELETE;
        return base()->xDelete(base(), name, syncDir);
    }

    static const sqlite3_io_methods& methods() {
        static const sqlite3_io_methods m = {
            3,
            [](sqlite3_file* f) {
                const int rc = real(f)->pMethods->xClose(real(f));
                f->pMethods = nullptr;
                return rc;
            },
            [](sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
                if (fault() == Fault::ReadError && reinterpret_cast<File*>(f)->mainDb)
                    return failWith(EIO, SQLITE_IOERR_READ);
                return real(f)->pMethods->xRead(real(f), buf, n, off);
            },
            [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
                if (fault() == Fault::DiskFull) return failWith(ENOSPC, SQLITE_FULL);
                return real(f)->pMethods->xWrite(real(f), buf, n, off);
            },
            [](sqlite3_file* f, sqlite3_int64 size) {
                if (fault() == Fault::DiskFull) return failWith(ENOSPC, SQLITE_FULL);
                return real(f)->pMethods->xTruncate(real(f), size);
            },
            [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
            [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
            [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
            [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
            [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
            [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
            [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                // The WAL index lives in a file next to the database: it can neither grow on a
                // full disk nor be made in a read-only folder.
                if (fault() == Fault::DiskFull) return failWith(ENOSPC, SQLITE_IOERR_SHMSIZE);
                if (fault() == Fault::ReadOnlyFolder) return failWith(EACCES, SQLITE_CANTOPEN);
                return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
            },
            [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
            [](sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); },
            [](sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
                return real(f)->pMethods->xFetch(real(f), off, n, out);
            },
            [](sqlite3_file* f, sqlite3_int64 off, void* p) { return real(f)->pMethods->xUnfetch(real(f), off, p); },
        };
        return m;
    }

    sqlite3_vfs vfs_;
};

} // namespace test
