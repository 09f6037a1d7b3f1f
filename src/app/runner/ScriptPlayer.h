#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace cl {

class Session;

// Plays a runner script, one command a line, '#' starts a comment. See docs/runner.md.
class ScriptPlayer {
public:
    struct Line {
        int number = 0;
        std::vector<std::string> words;  // quoted words keep their quotes
    };
    // A command the windowed game adds (screenshot).
    using Command = std::function<bool(const Line&, std::string& error)>;

    explicit ScriptPlayer(Session& s) : session_(s) {}

    // False with "FILE:LINE: message" for a script that cannot be read or parsed.
    bool load(const std::string& path, std::string& error);
    bool loadText(const std::string& text, const std::string& label, std::string& error);
    void addCommand(const std::string& name, Command c) { extra_[name] = std::move(c); }
    // What steps one frame; unset, the session's own frame. The windowed game draws each one.
    void setFrameStep(std::function<void()> step) { frameStep_ = std::move(step); }

    // Runs to the end; returns the exit code (0 all held, 1 an expectation failed or the frame
    // limit was reached, 2 a bad command).
    int run();

    // The words of the script's `flag` lines, applied before the session starts.
    std::vector<std::string> flagWords() const;

    int passed() const { return passed_; }
    int failed() const { return failed_; }

private:
    bool execute(const Line& l, std::string& error);
    bool expect(const Line& l, std::string& error);
    void check(const Line& l, bool ok, const std::string& what);
    bool stepFrames(long n);

    Session& session_;
    std::string label_;
    std::vector<Line> lines_;
    std::map<std::string, Command> extra_;
    std::function<void()> frameStep_;
    int passed_ = 0, failed_ = 0;
    long frames_ = 0;
    bool limitHit_ = false;
};

// Splits a script line into words; "quoted text" is one word with its quotes kept.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words, std::string& error);
bool isQuoted(const std::string& w);
std::string unquote(const std::string& w);

} // namespace cl
