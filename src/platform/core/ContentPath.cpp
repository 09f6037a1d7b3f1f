/*
 * Resolves content paths to real files below the content folder and reads files up to a size cap.
 * A path is first checked as text, then resolved on disk with links followed, then checked to be a
 * regular file within the cap. Each step stops at the first failure with a message in `error`; the
 * resolved path is set only on success.
 */
#include "platform/core/ContentPath.h"

#include <cstdio>
#include <filesystem>

namespace cl {

namespace fs = std::filesystem;

static std::string tooLarge(const std::string& shown) {
    // A shift by 20 divides by 1048576, turning bytes into whole megabytes.
    return shown + ": larger than " + std::to_string(kMaxContentFileBytes >> 20) + " MB";
}

static bool checkRegular(const fs::path& p, const std::string& shown, std::string& error) {
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    if (ec || !fs::exists(st)) {
        error = shown + ": no such file";
        return false;
    }
    // Folders, pipes and devices end here; opening a pipe could block, and the size of a device
    // says nothing about what a read returns.
    if (!fs::is_regular_file(st)) {
        error = shown + ": not a regular file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(p, ec);
    if (ec || size > kMaxContentFileBytes) {
        error = tooLarge(shown);
        return false;
    }
    return true;
}

// Looks at the text alone and touches no file, so it also accepts paths that do not exist.
bool checkContentRelative(const std::string& relative, std::string& error) {
    const std::string shown = "'" + relative + "'";
    if (relative.empty()) {
        error = "an empty content path";
        return false;
    }
    // An embedded zero would end the name early in calls that take a C string, so the file opened
    // would differ from the path checked.
    if (relative.find('\0') != std::string::npos || relative.find('\\') != std::string::npos) {
        error = shown + ": not a path below content/ (write '/' between folders)";
        return false;
    }
    const fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name()) {
        error = shown + ": an absolute path; content paths are relative to content/";
        return false;
    }
    // Compared part by part: "a/../b" is refused even though it stays inside, while "a..b" is an
    // ordinary name.
    for (const auto& part : rel)
        if (part == "..") {
            error = shown + ": '..' may not lead out of content/";
            return false;
        }
    return true;
}

bool resolveContentPath(const std::string& root, const std::string& relative, std::string& resolved,
                        std::string& error) {
    if (!checkContentRelative(relative, error)) return false;
    const std::string shown = "'" + relative + "'";
    const fs::path rel(relative);
    std::error_code ec;
    // canonical() needs an existing folder and resolves its links, so both sides of the comparison
    // below are in the same form.
    const fs::path base = fs::canonical(root, ec);
    if (ec) {
        error = shown + ": the content folder '" + root + "' cannot be found";
        return false;
    }
    // A link inside content/ may still point outside it: compare the resolved paths.
    const fs::path full = fs::weakly_canonical(base / rel, ec);
    if (ec) {
        error = shown + ": cannot be resolved below content/";
        return false;
    }
    // Whole parts are compared because a text prefix would let /data/content2 pass for
    // /data/content.
    auto b = base.begin(), f = full.begin();
    for (; b != base.end(); ++b, ++f)
        if (f == full.end() || *b != *f) {
            error = shown + ": leads out of content/";
            return false;
        }
    if (!checkRegular(full, shown, error)) return false;
    resolved = full.string();
    return true;
}

bool readFileCapped(const std::string& path, std::string& bytes, std::string& error) {
    if (!checkRegular(path, path, error)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": cannot be opened";
        return false;
    }
    bytes.clear();
    std::error_code ec;
    bytes.reserve(size_t(std::filesystem::file_size(path, ec)));
    char chunk[1 << 16];
    size_t got = 0;
    bool tooBig = false;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // Tested before appending, so `bytes` does not grow past the cap.
        if (bytes.size() + got > kMaxContentFileBytes) {
            tooBig = true;  // it grew while being read
            break;
        }
        bytes.append(chunk, got);
    }
    // fread returns 0 at the end of the file and on an error alike; the stream must be asked which
    // it was before it is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (tooBig || failed) {
        error = tooBig ? tooLarge(path) : path + ": read error";
        // A partly read file is not left for the caller.
        bytes.clear();
        return false;
    }
    return true;
}

} // namespace cl
