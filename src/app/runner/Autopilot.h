#pragma once
#include <functional>
#include <string>

namespace cl {

class Engine;

// How an autopilot run ended.
struct AutopilotResult {
    std::string level;     // the active scene's name
    bool cleared = false;
    double seconds = 0;    // game time from the engine start to the end
    int tips = 0;          // the store's "Tip" and "TipMulti" at the end
    int tipCount = 0;
    int score = 0;         // the level-clear panel's total, 0 when not cleared
    std::string ending;    // what ended the run when not cleared

    // The one line the runner prints.
    std::string line() const;
};

// Drives the active level along its AutopilotRoute the way a careful player would, only through
// the on-screen controls a player touches: the intro's skip button, the engine button, the
// pedals, the steering buttons, the handbrake, the indicator and the lamp buttons. Without a
// brake (a no-brakes level) it rolls to its halts and scrubs speed off by steering. `stepFrame` steps one
// frame and returns false when no more may be stepped (frame limit, quit). Returns false with a
// message when the level has no route or no controls to drive with; otherwise fills `out`.
bool runAutopilot(Engine& e, const std::function<bool()>& stepFrame, AutopilotResult& out, std::string& error);

} // namespace cl
