#pragma once
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cl {

// Keys and device tilt as the game reads them. Front ends and the runner feed it; a key pressed
// between frames is "down" for the whole next frame.
class Input {
public:
    void pressKey(std::string name);    // down now, held until released
    void releaseKey(const std::string& name);
    void tapKey(std::string name);      // down for one frame, then released

    bool GetKeyDown(std::string_view name) const { return down_.count(std::string(name)) != 0; }
    bool GetKey(std::string_view name) const { return held_.count(std::string(name)) != 0; }

    // Steering tilt of the device, -1 (left) to 1 (right).
    float tilt() const { return tilt_; }
    void setTilt(float t);
    // The second steering device (keys, a gamepad's stick), -1 (left) to 1 (right): it steers
    // beside the on-screen wheel and the tilt, whichever scheme is in force.
    float steer() const { return steer_; }
    void setSteer(float s);

    // What the keys do, as the front end maps them: (what, keys) rows for a controls page.
    // Empty without a keyboard (headless).
    using Legend = std::vector<std::pair<std::string, std::string>>;
    const Legend& keyLegend() const { return legend_; }
    void setKeyLegend(Legend l) { legend_ = std::move(l); }

    void beginFrame();  // engine: the queued presses become this frame's

private:
    std::set<std::string> queued_, down_, held_, tapped_;
    float tilt_ = 0.f;
    float steer_ = 0.f;
    Legend legend_;
};

} // namespace cl
