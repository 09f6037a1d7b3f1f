#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace cl {

// The engine's log: plain lines without levels. Every line goes to standard error (unless
// muted), to an optional file, and to a capture buffer that tests and the runner read.
//
// A line is written as given, except that control bytes (a newline inside a line, an escape
// sequence) are shown as \xNN rather than sent raw to a terminal, and a line longer than
// kMaxLineBytes is cut with a note of how much was left out. The buffer keeps the latest
// kDefaultKept lines (up to half as many again between trims) so a long session does not grow
// it for ever; keepAll() lifts the bound for a run that must be able to look back at every
// line (a scripted run's expectations).
class Log {
public:
    static constexpr std::size_t kMaxLineBytes = 4096;
    static constexpr std::size_t kDefaultKept = 10000;

    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void line(std::string_view text);

    // Appends to this file as well; an empty path closes it. Returns false if it cannot be opened.
    bool setFile(const std::string& path);
    void setEcho(bool toStderr) { echo_ = toStderr; }
    void keepAll() { kept_ = 0; }
    void setKept(std::size_t lines);  // at least one

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

    // The text as a line shows it: control bytes escaped, cut to kMaxLineBytes.
    static std::string printable(std::string_view text);

private:
    void trim();
    std::vector<std::string> lines_;
    std::size_t kept_ = kDefaultKept;  // 0: every line
    std::FILE* file_ = nullptr;
    bool echo_ = true;
};

} // namespace cl
