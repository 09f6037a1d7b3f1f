#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace cl {

class Session;

// Plays a runner script, one command a line, '#' starts a comment. See docs/runner.md.
class ScriptPlayer {
public:
    // A list or record value nested deeper than this is refused (no script needs more).
    static constexpr size_t kMaxValueDepth = 32;
    // `clock move` goes at most about a century either way.
    static constexpr double kMaxClockMoveSeconds = 3.2e9;

    struct Line {
        int number = 0;
        std::vector<std::string> words;  // quoted words keep their quotes
    };
    // A command the windowed game adds (screenshot).
    using Command = std::function<bool(const Line&, std::string& error)>;

    explicit ScriptPlayer(Session& s) : session_(s) {}

    // False with "FILE:LINE: message" for a script that cannot be read or parsed (a folder
    // is not a script). loadText parses a script held in memory, named `label` in messages.
    bool load(const std::string& path, std::string& error);
    bool loadText(const std::string& text, const std::string& label, std::string& error);
    void addCommand(const std::string& name, Command c) { extra_[name] = std::move(c); }
    // What steps one frame; unset, the session's own frame. The windowed game draws each one.
    void setFrameStep(std::function<void()> step) { frameStep_ = std::move(step); }

    // Runs to the end; returns the exit code (0 all held, 1 an expectation failed or the frame
    // limit was reached, 2 a bad command). Once the game quits, every component is told and
    // the remaining lines run without stepping frames.
    int run();

    // The words of the script's `flag` lines, applied before the session starts.
    std::vector<std::string> flagWords() const;

    int passed() const { return passed_; }
    int failed() const { return failed_; }

private:
    bool execute(const Line& l, std::string& error);
    bool set(const Line& l, std::string& error);
    bool teleport(const Line& l, std::string& error);
    bool clock(const Line& l, std::string& error);
    void check(const Line& l, bool ok, const std::string& what);
    // False when the frame limit cut it short or the game has quit.
    bool stepFrames(std::int64_t n);

    Session& session_;
    std::string label_;
    std::vector<Line> lines_;
    std::map<std::string, Command> extra_;
    std::function<void()> frameStep_;
    int passed_ = 0, failed_ = 0;
    std::int64_t frames_ = 0;
    bool limitHit_ = false;
    size_t analyticsMark_ = 0;  // events before the last `analytics mark`
};

// Splits a script line into words; "quoted text" is one word with its quotes kept, and so is a
// list or record value ([1, 2], {"ref": "A"}) up to kMaxValueDepth levels deep.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words, std::string& error);
bool isQuoted(const std::string& w);
std::string unquote(const std::string& w);

} // namespace cl
