/*
 * Saves numbered screenshots into a picture folder through a taker callback that does the actual
 * capture. A request picks the folder, makes it, finds a free file name and calls the taker; any
 * failure is logged and returns an empty string.
 */
#include "platform/render/ScreenCapture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/Engine.h"

namespace cl {

ScreenCapture& ScreenCapture::of(Engine& e) {
    if (ScreenCapture* s = e.service<ScreenCapture>()) return *s;
    return e.install(std::make_unique<ScreenCapture>(e));
}

std::string ScreenCapture::folder() const {
    if (!folder_.empty()) return folder_;
    // A variable that is set but empty counts as unset; without HOME the path starts at the
    // working directory.
    if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x) return std::string(x) + "/coachline";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Pictures/coachline";
}

std::string ScreenCapture::request(int scale) {
    if (!taker_) {
        engine_.log().line("screenshot skipped: there is no window to take it from");
        return {};
    }
    namespace fs = std::filesystem;
    const fs::path dir = folder();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        engine_.log().line("screenshot skipped: cannot make " + dir.string() + ": " + ec.message());
        return {};
    }
    // The next free number: pictures of earlier sessions are never overwritten. The name is
    // ours alone, so the file can only land inside the folder.
    fs::path file;
    // Starts past this session's count to skip names already used: with 0001 and 0002 on disk and
    // taken_ at 0, the first picture is 0003.
    for (int n = taken_ + 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "coachline-%04d.png", n);
        file = dir / name;
        if (!fs::exists(file, ec)) break;
    }
    std::string error;
    if (!taker_(file.string(), scale, error)) {
        engine_.log().line("screenshot failed: " + error);
        return {};
    }
    // Only successes count, so a failed number can be tried again.
    ++taken_;
    engine_.log().line("screenshot taken: " + file.string());
    return file.string();
}

} // namespace cl
