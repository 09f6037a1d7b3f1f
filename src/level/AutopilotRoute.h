#pragma once
#include <string>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

class TrafficController;

// What a careful driver does at a waypoint of the route.
enum class AutopilotAction {
    None,           // drive through it
    IndicateLeft,   // left indicator on while heading for it, off once past if still on
    IndicateRight,  // the same on the right
    Stop,           // halt with the coach's centre on it, stand `seconds`, drive on
    WaitGreen,      // halt on it unless `light` shows green; go when it does
    Reverse,        // reach it backwards (into a reverse bay)
    Hold,           // halt on it and keep the brakes on until the level is cleared
    LightsOn,       // headlights on while heading for it (and left on)
    LightsOff,      // headlights off while heading for it
    HazardOn,       // hazard lights on while heading for it (and left on)
    HazardOff,      // hazard lights off while heading for it
};

// One point of the route: where (world position, the coach's centre), how fast to approach it
// (km/h; the approach to a halt slows down by itself), and what to do there.
struct AutopilotWaypoint {
    using IsRecordType = void;
    glm::vec3 position{0.f};
    float speed = 20.f;
    std::string action = "none";
    float seconds = 0.f;          // Stop: how long to stand
    Ref<TrafficController> light; // WaitGreen: the light to wait for

    template <class B>
    static void bind(B& b) {
        b.field("position", &AutopilotWaypoint::position)
            .field("speed", &AutopilotWaypoint::speed)
            .field("action", &AutopilotWaypoint::action)
            .field("seconds", &AutopilotWaypoint::seconds)
            .field("light", &AutopilotWaypoint::light);
    }
};

// The route a level's author lays for the autopilot (coachline-run --autopilot): the proof that
// a careful driver clears the level. The level itself never reads it.
class AutopilotRoute : public Component {
public:
    std::vector<AutopilotWaypoint> waypoints;
    float lookahead = 10.f;    // metres ahead on the route the steering aims at
    float reachRadius = 3.f;   // a waypoint counts as reached this close

    static void bind(Binder<AutopilotRoute>& b);
    void Start() override;

    // The action's name as written in scene files; false for an unknown one.
    static bool parseAction(const std::string& name, AutopilotAction& out);
    // False with a message naming the object, the waypoint and the field for a route that
    // cannot be driven.
    bool validate(std::string& error) const;
};

} // namespace cl
