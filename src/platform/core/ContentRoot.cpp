/*
 * Picks the folder the game reads its content from by testing candidates for one marker file. The
 * shorter overload asks Linux for the running executable's real path and hands its folder to the
 * longer one, which does the choosing and fills either `root` or `error`.
 */
#include "platform/core/ContentRoot.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace cl {
namespace {

constexpr const char* kMarker = "scenes/plan.json";

bool isContentRoot(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / kMarker, ec);
}

} // namespace

bool findContentRoot(const std::string& given, const std::string& exeDir, std::string& root, std::string& error) {
    // A given folder that fails the test ends the search, so a mistyped option is reported rather
    // than hidden by a fallback.
    if (!given.empty()) {
        if (isContentRoot(given)) {
            root = given;
            return true;
        }
        error = "--content " + given + ": not a content folder (it has no " + kMarker + ")";
        return false;
    }
    const fs::path exe = exeDir.empty() ? fs::path(".") : fs::path(exeDir);
    // With the executable in /opt/game/bin, the second place becomes /opt/game/share/coachline.
    const fs::path places[] = {exe / "content", (exe / ".." / "share" / "coachline").lexically_normal()};
    std::string tried;
    for (const fs::path& p : places) {
        if (isContentRoot(p)) {
            root = p.string();
            return true;
        }
        tried += (tried.empty() ? "" : ", ") + p.string();
    }
    error = std::string("cannot find the game's content (a folder with ") + kMarker + "); tried " + tried +
            "; give one with --content DIR";
    return false;
}

bool findContentRoot(const std::string& given, std::string& root, std::string& error) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return findContentRoot(given, ec ? std::string() : exe.parent_path().string(), root, error);
}

} // namespace cl
