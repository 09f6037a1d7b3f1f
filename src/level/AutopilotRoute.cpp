/*
 * Exposes an authored route to scene data and checks that it can be driven. Start runs validate
 * once and logs its message, but keeps the route as it is, so code that means to drive it has to
 * look at the result of validate itself. validate uses parseAction to turn a waypoint's action
 * text into its enum value.
 */
#include "level/AutopilotRoute.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "traffic/TrafficController.h"

namespace cl {

void AutopilotRoute::bind(Binder<AutopilotRoute>& b) {
    b.field("waypoints", &AutopilotRoute::waypoints)
        .field("lookahead", &AutopilotRoute::lookahead)
        .field("reachRadius", &AutopilotRoute::reachRadius);
}

void AutopilotRoute::Start() {
    // A broken route is named when the level opens, not only when the autopilot drives it.
    std::string error;
    if (!validate(error)) engine().log().line(error);
}

// The match is exact, including case. out is written only on a match; on false it keeps what the
// caller put there.
bool AutopilotRoute::parseAction(const std::string& name, AutopilotAction& out) {
    static const std::pair<const char*, AutopilotAction> kNames[] = {
        {"none", AutopilotAction::None},           {"indicateLeft", AutopilotAction::IndicateLeft},
        {"indicateRight", AutopilotAction::IndicateRight}, {"stop", AutopilotAction::Stop},
        {"waitGreen", AutopilotAction::WaitGreen}, {"reverse", AutopilotAction::Reverse},
        {"hold", AutopilotAction::Hold},           {"lightsOn", AutopilotAction::LightsOn},
        {"lightsOff", AutopilotAction::LightsOff}, {"hazardOn", AutopilotAction::HazardOn},
        {"hazardOff", AutopilotAction::HazardOff},
    };
    for (const auto& [n, a] : kNames)
        if (name == n) {
            out = a;
            return true;
        }
    return false;
}

bool AutopilotRoute::validate(std::string& error) const {
    const std::string where = "AutopilotRoute on '" + gameObject().name() + "'";
    if (waypoints.empty()) {
        error = where + ": waypoints is empty";
        return false;
    }
    // Written as a negated comparison so that NaN fails as well; a plain <= 0 test would let it
    // through.
    if (!(lookahead > 0.f) || !(reachRadius > 0.f)) {
        error = where + ": lookahead and reachRadius must be above 0";
        return false;
    }
    // Stops at the first fault, so error names a single waypoint, counted from 0, and later ones
    // go unchecked until that one is put right.
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const AutopilotWaypoint& w = waypoints[i];
        const std::string at = where + ": waypoint " + std::to_string(i) + ": ";
        AutopilotAction a{};
        if (!parseAction(w.action, a)) {
            error = at + "action '" + w.action +
                    "' is not none, indicateLeft, indicateRight, stop, waitGreen, reverse, hold, lightsOn, "
                    "lightsOff, hazardOn or hazardOff";
            return false;
        }
        // isfinite is needed for NaN, which would slip past both comparisons. 200 is accepted, 0
        // is not.
        if (!std::isfinite(w.speed) || w.speed <= 0.f || w.speed > 200.f) {
            error = at + "speed must be above 0 and at most 200 km/h";
            return false;
        }
        if (!std::isfinite(w.seconds) || w.seconds < 0.f) {
            error = at + "seconds must be 0 or more";
            return false;
        }
        if (a == AutopilotAction::WaitGreen && !w.light) {
            error = at + "waitGreen needs a light (an object with a TrafficController)";
            return false;
        }
    }
    return true;
}

} // namespace cl
