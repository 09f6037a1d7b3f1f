#pragma once
#include <functional>
#include <string>

namespace cl {

class Engine;

// Pictures of the screen the game asks for (a photo key): the window takes them, larger than
// the screen when asked, into the player's pictures folder. Without a window there is nothing
// to take: a request is logged and skipped. One per engine (an engine service).
class ScreenCapture {
public:
    // Takes a picture `scale` times the window's size into `path`, at once or after the frame
    // (a window draws it then); false with a message when it cannot.
    using Taker = std::function<bool(const std::string& path, int scale, std::string& error)>;

    explicit ScreenCapture(Engine& e) : engine_(e) {}
    static ScreenCapture& of(Engine& e);

    void setTaker(Taker t) { taker_ = std::move(t); }
    // The folder pictures go to: $XDG_PICTURES_DIR/coachline, else ~/Pictures/coachline; a
    // setting may replace it (tests, a phone's gallery).
    void setFolder(std::string folder) { folder_ = std::move(folder); }
    std::string folder() const;

    // Takes the next numbered picture (coachline-0001.png, ...); the file's path, or empty when
    // no picture is taken (no window, a folder that cannot be made). The window logs
    // "screenshot written to PATH" once the file is complete.
    std::string request(int scale);
    int taken() const { return taken_; }

private:
    Engine& engine_;
    Taker taker_;
    std::string folder_;
    int taken_ = 0;
};

} // namespace cl
