#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cl {

// The engine's log: plain lines without levels. Every line goes to standard error (unless
// muted), to an optional file, and to a capture buffer that tests and the runner read.
class Log {
public:
    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void line(std::string_view text);

    // Appends to this file as well; an empty path closes it. Returns false if it cannot be opened.
    bool setFile(const std::string& path);
    void setEcho(bool toStderr) { echo_ = toStderr; }

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    std::FILE* file_ = nullptr;
    bool echo_ = true;
};

} // namespace cl
