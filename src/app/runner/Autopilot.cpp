#include "app/runner/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "level/AutopilotRoute.h"
#include "level/GameControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/InputControl.h"
#include "platform/vehicle/VehicleController.h"
#include "signalling/LightController.h"
#include "traffic/TrafficController.h"

namespace cl {

std::string AutopilotResult::line() const {
    char buf[256];
    if (cleared)
        std::snprintf(buf, sizeof buf, "autopilot: %s: cleared in %.1f s, tips %d (%d), score %d", level.c_str(), seconds,
                      tips, tipCount, score);
    else
        std::snprintf(buf, sizeof buf, "autopilot: %s: NOT cleared (%s) after %.1f s, tips %d (%d), score 0",
                      level.c_str(), ending.c_str(), seconds, tips, tipCount);
    return buf;
}

namespace {

constexpr float kWheelbase = 7.2f;     // the coaches' axles, until the vehicle has measured its own
constexpr float kBraking = 1.8f;       // m/s², a gentle stop a passenger does not feel
// m/s²: what rolling resistance alone takes off a coach on the level with the pedals up (0.47 to
// 0.54 measured from 20 and 40 km/h), a little under, so a coasting coach falls short rather
// than long and the accelerator tops it up.
constexpr float kCoasting = 0.42f;
constexpr float kGravity = 9.81f;
constexpr float kStoppedKmh = 0.8f;
constexpr float kSpeedBand = 1.5f;     // km/h either side of the target before a pedal is touched
constexpr float kSteerBand = 1.5f;     // degrees: one frame of the wheel's travel
constexpr int kClickPause = 30;        // frames between tries of the same menu button
// The level controller's controls list starts with these, in this order.
constexpr const char* kControlNames[] = {"accelerator", "brake", "steer right", "steer left", "handbrake"};

glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

// The button among o and its children whose click calls the level controller's `op`.
GameObject* buttonCalling(GameObject* o, const std::string& op) {
    if (!o) return nullptr;
    if (Button* b = o->GetComponent<Button>())
        for (const EventCall& c : b->onClick.calls)
            if (c.op == op) return o;
    for (GameObject* child : o->children())
        if (GameObject* found = buttonCalling(child, op)) return found;
    return nullptr;
}

class Driver {
public:
    Driver(Engine& e, GameControllerScript& gc, AutopilotRoute& route) : e_(e), gc_(&gc), route_(&route) {
        for (const AutopilotWaypoint& w : route.waypoints) {
            AutopilotAction a{};
            AutopilotRoute::parseAction(w.action, a);  // validated before
            actions_.push_back(a);
        }
    }

    // Finds the player's controls through the level controller's list; false with a message.
    bool findControls(std::string& error) {
        const auto& c = gc_->controls;
        for (size_t i = 0; i < 5; ++i) {
            pedals_[i] = i < c.size() && c[i] ? c[i]->GetComponent<InputControl>() : nullptr;
            if (!pedals_[i]) {
                error = "GameControllerScript.controls[" + std::to_string(i) + "] (the " + kControlNames[i] +
                        ") is not an on-screen input control";
                return false;
            }
        }
        if (gc_->engineButton < 0 || size_t(gc_->engineButton) >= c.size() || !c[size_t(gc_->engineButton)]) {
            error = "GameControllerScript.engineButton names no control";
            return false;
        }
        engineButton_ = c[size_t(gc_->engineButton)].get();
        for (const auto& o : c) {
            if (!leftInd_) leftInd_ = buttonCalling(o.get(), "leftInd");
            if (!rightInd_) rightInd_ = buttonCalling(o.get(), "rightInd");
            if (!lightsButton_) lightsButton_ = buttonCalling(o.get(), "frontLights");
            if (!hazardButton_) hazardButton_ = buttonCalling(o.get(), "doubleInd");
        }
        for (const auto& o : gc_->objectiveElements)
            if (!skip_) skip_ = buttonCalling(o.get(), "skipCutScene");
        for (size_t i = 0; i < actions_.size(); ++i) {
            const char* op = nullptr;
            switch (actions_[i]) {
            case AutopilotAction::IndicateLeft: op = leftInd_ ? nullptr : "leftInd"; break;
            case AutopilotAction::IndicateRight: op = rightInd_ ? nullptr : "rightInd"; break;
            case AutopilotAction::LightsOn:
            case AutopilotAction::LightsOff: op = lightsButton_ ? nullptr : "frontLights"; break;
            case AutopilotAction::HazardOn:
            case AutopilotAction::HazardOff: op = hazardButton_ ? nullptr : "doubleInd"; break;
            default: break;
            }
            if (op) {
                error = "waypoint " + std::to_string(i) + " " + route_->waypoints[i].action + ", but no control calls " + op;
                return false;
            }
        }
        return true;
    }

    // One frame's touches. False with the reason when a control refuses the driver.
    bool decide(std::string& why) {
        if (clickPause_ > 0) --clickPause_;
        const GameState s = gc_->currentState;
        if (s == GameState::isObjective) return tryClick(skip_);
        if (s == GameState::isWaitForStart) return tryClick(engineButton_);
        if (s != GameState::isGamePlay) {
            releaseAll();
            return true;
        }
        VehicleController* v = gc_->vehicle();
        if (!v) return true;
        return drive(*v, why);
    }

    bool started() const { return startUs_ >= 0; }
    std::int64_t startUs() const { return startUs_; }

private:
    bool tryClick(GameObject* o) {
        // A button not yet shown (the intro's skip comes up after a moment) is tried again later.
        if (!o || clickPause_ > 0 || !o->activeInHierarchy()) return true;
        std::string ignored;
        UiInput::of(e_).click(*o, ignored);
        clickPause_ = kClickPause;
        return true;
    }

    void releaseAll() {
        for (InputControl* c : pedals_) c->release();
    }

    // Holds exactly the controls asked for; index as in pedals_. A handbrake the level has taken
    // away is left alone (the coach stands without it); a missing brake the caller asks for only
    // to reverse, which cannot be done without it, and that refusal ends the run.
    bool hold(bool accel, bool brake, bool right, bool left, bool handbrake, bool inverted, std::string& why) {
        // Inverted controls swap the pedals and the steering: the driver swaps back.
        if (inverted) {
            std::swap(accel, brake);
            std::swap(right, left);
        }
        if (!pedals_[4]->enabled()) handbrake = false;
        const bool want[5] = {accel, brake, right, left, handbrake};
        for (size_t i = 0; i < 5; ++i) {
            if (!want[i]) {
                pedals_[i]->release();
            } else if (!pedals_[i]->press(why)) {
                why = std::string("the ") + kControlNames[i] + " refused a press: " + why;
                return false;
            }
        }
        return true;
    }

    IndState indicator() const { return gc_->playerLights ? gc_->playerLights->indicatorState : IndState::None; }

    void setIndicator(IndState want) {
        const IndState now = indicator();
        if (now == want) return;
        // A press on the lit side turns it off; a press on the other side switches over.
        GameObject* b = want == IndState::LeftInd   ? leftInd_
                        : want == IndState::RightInd ? rightInd_
                        : now == IndState::LeftInd   ? leftInd_
                        : now == IndState::RightInd  ? rightInd_
                                                     : nullptr;
        std::string ignored;
        if (b) UiInput::of(e_).click(*b, ignored);
    }

    void advance() {
        const AutopilotAction done = actions_[next_];
        if (done == AutopilotAction::IndicateLeft || done == AutopilotAction::IndicateRight)
            setIndicator(IndState::None);  // past the turn: cancel what a check did not
        prev_ = flat(route_->waypoints[next_].position);
        ++next_;
        standing_ = false;
        stood_ = 0.f;
        signalFor(next_);
    }

    // Heading for a waypoint that asks for an indicator or a lamp: switch it. The lamps' buttons
    // toggle, so each is pressed only when the lamp is not already as asked.
    void signalFor(size_t i) {
        if (i >= actions_.size()) return;
        const LightController* lamps = gc_->playerLights.get();
        const bool lightsOn = lamps && lamps->isLightOn;
        const bool hazardOn = indicator() == IndState::DoubleInd;
        std::string ignored;
        switch (actions_[i]) {
        case AutopilotAction::IndicateLeft: setIndicator(IndState::LeftInd); break;
        case AutopilotAction::IndicateRight: setIndicator(IndState::RightInd); break;
        case AutopilotAction::LightsOn:
        case AutopilotAction::LightsOff:
            if (lightsOn != (actions_[i] == AutopilotAction::LightsOn)) UiInput::of(e_).click(*lightsButton_, ignored);
            break;
        case AutopilotAction::HazardOn:
        case AutopilotAction::HazardOff:
            if (hazardOn != (actions_[i] == AutopilotAction::HazardOn)) UiInput::of(e_).click(*hazardButton_, ignored);
            break;
        default: break;
        }
    }

    // Whether the driver must come to a halt at waypoint i.
    bool haltsAt(size_t i) const {
        const AutopilotAction a = actions_[i];
        if (i + 1 == actions_.size() || a == AutopilotAction::Stop || a == AutopilotAction::Hold) return true;
        if (a == AutopilotAction::WaitGreen) {
            const TrafficController* l = route_->waypoints[i].light.get();
            return !l || l->trafficLightstate != TrafficLightState::green;
        }
        // A change between forwards and backwards halts first.
        return (a == AutopilotAction::Reverse) != (actions_[i + 1] == AutopilotAction::Reverse);
    }

    // The fastest speed (km/h) from which the coach still meets every waypoint ahead at its
    // speed, braking gently: up to and including the first halt.
    float allowedKmh(glm::vec2 pos, float slowing) const {
        float allowed = route_->waypoints[next_].speed;
        float dist = 0.f;
        glm::vec2 from = pos;
        for (size_t j = next_; j < actions_.size(); ++j) {
            const glm::vec2 at = flat(route_->waypoints[j].position);
            dist += glm::length(at - from);
            from = at;
            const bool stop = haltsAt(j);
            const float vj = stop ? 0.f : route_->waypoints[j].speed / 3.6f;
            const float slack = stop ? std::max(dist - 0.4f, 0.f) : dist;
            allowed = std::min(allowed, 3.6f * std::sqrt(vj * vj + 2.f * slowing * slack));
            if (stop) break;
        }
        return allowed;
    }

    // The point the steering aims at: `lookahead` metres on along the route from the coach's
    // place on its current leg, running on past a waypoint it does not halt at.
    glm::vec2 goal(glm::vec2 pos) const {
        glm::vec2 a = prev_;
        size_t j = next_;
        glm::vec2 b = flat(route_->waypoints[j].position);
        glm::vec2 d = b - a;
        float len = glm::length(d);
        float along = len > 1e-3f ? glm::dot(pos - a, d / len) : 0.f;
        float left = route_->lookahead;
        for (;;) {
            const glm::vec2 dir = len > 1e-3f ? d / len : glm::vec2(0.f);
            const float at = std::max(along, 0.f) + left;
            if (at <= len || haltsAt(j) || j + 1 >= actions_.size()) return a + dir * at;  // past a halt: on its line
            left = at - len;
            a = b;
            ++j;
            b = flat(route_->waypoints[j].position);
            d = b - a;
            len = glm::length(d);
            along = 0.f;
        }
    }

    bool drive(VehicleController& v, std::string& why) {
        const Transform& t = v.transform();
        const glm::vec2 pos = flat(t.position());
        if (startUs_ < 0) {
            startUs_ = e_.time().timeUs;
            prev_ = pos;
            signalFor(0);
        }
        if (v.tiltSteering() || v.steeringWheel()) {
            // The steering buttons do nothing then; driving blind would report a wrong outcome.
            why = std::string("the level steers by ") + (v.tiltSteering() ? "tilt" : "the on-screen wheel") +
                  "; the autopilot steers with the buttons (Controls_Type 0)";
            return false;
        }
        const bool inverted = v.invertedControls;
        // The pedal that slows a coach rolling forwards; a no-brakes level disables it.
        const bool canBrake = pedals_[inverted ? 0 : 1]->enabled();
        const float kmh = v.forwardSpeedKmh();
        if (next_ >= actions_.size()) return hold(false, false, false, false, true, inverted, why);

        const AutopilotWaypoint& w = route_->waypoints[next_];
        const AutopilotAction act = actions_[next_];
        const bool backwards = act == AutopilotAction::Reverse;
        const glm::vec2 target = flat(w.position);
        const glm::vec2 leg = target - prev_;
        const float legLen = glm::length(leg);
        const glm::vec2 legDir = legLen > 1e-3f ? leg / legLen : glm::vec2(0.f);
        const float remaining = legLen > 1e-3f ? glm::dot(target - pos, legDir) : 0.f;
        const bool stopHere = haltsAt(next_);

        if (standing_) {
            const float dt = e_.time().deltaTime;
            stood_ += dt;
            bool go = false;
            switch (act) {
            case AutopilotAction::Stop: go = stood_ >= w.seconds; break;
            case AutopilotAction::WaitGreen: go = !stopHere; break;  // the light is green
            case AutopilotAction::Hold: break;
            default: go = next_ + 1 < actions_.size() && stood_ >= 0.5f; break;
            }
            if (go) advance();
            return hold(false, false, false, false, true, inverted, why);
        }

        if (!stopHere && (glm::length(target - pos) < route_->reachRadius || remaining < 0.f)) {
            advance();
            return drive(v, why);
        }
        if (stopHere && remaining < 0.6f && std::abs(kmh) < kStoppedKmh) {
            standing_ = true;
            return hold(false, false, false, false, true, inverted, why);
        }

        // Speed: forward positive; backwards the target is a reversing speed. Without a brake the
        // coach slows only by rolling, helped uphill and hindered downhill, so it lifts off early.
        const glm::vec3 f3 = t.rotation() * kForward;
        const float slowing = canBrake ? kBraking : std::max(kCoasting + kGravity * f3.y, 0.05f);
        const float want = std::min(allowedKmh(pos, slowing), backwards ? v.reverseTopSpeed * 0.5f : v.topSpeed);
        const float fwd = backwards ? -kmh : kmh;  // speed in the direction of travel wanted
        bool go = false, slow = false, handbrake = false;
        if (stopHere && remaining < 0.6f) {
            // On the spot: stop without the pedal that would drive the other way.
            slow = std::abs(kmh) > kStoppedKmh * 2.f;
            handbrake = !slow;
        } else if (fwd < want - kSpeedBand || std::abs(kmh) < kStoppedKmh) {
            go = true;  // at a standstill short of the spot, creep on
        } else if (fwd > want + kSpeedBand) {
            slow = true;
        }
        // Moving the wrong way (rolling back before a reverse, say): brake that first. With no
        // brake, the accelerator of a coach rolling back is what brakes it.
        if (fwd < -1.f) {
            go = !canBrake;
            slow = canBrake;
        }
        // Without a brake: lift off and roll, and when that is not enough (downhill), scrub speed
        // off by asking the wheels for more lock than the tyres hold at this speed, with the
        // accelerator down: the vehicle then holds its drive back and the tyres drag.
        const bool scrub = !canBrake && !backwards && slow && scrubs(v, kmh);
        if (!canBrake && !backwards) slow = false;
        // Forward: the accelerator drives and the brake slows; backwards the other way round.
        const bool accel = scrub || (backwards ? slow : go);
        const bool brake = backwards ? go : slow;

        // Steering: pure pursuit. Positive steering is the steer-right control.
        glm::vec2 heading = flat(f3);
        if (glm::length(heading) < 1e-3f) heading = {0.f, 1.f};
        heading = glm::normalize(heading);
        // Backwards the rear axle leads and the front wheels trail: pursue from the rear axle,
        // which moves straight along the coach's heading.
        const float wheelbase = wheelbaseOf(v);
        const glm::vec2 from = backwards ? pos - heading * (wheelbase * 0.5f) : pos;
        if (backwards) heading = -heading;
        const glm::vec2 to = goal(from) - from;
        const float ld = std::max(glm::length(to), 1.f);
        // Angle from the heading to the goal, positive to the coach's right (+x when it faces +z).
        const float alpha = std::atan2(heading.y * to.x - heading.x * to.y, glm::dot(heading, to));
        float steer = glm::degrees(std::atan(2.f * wheelbase * std::sin(alpha) / ld));
        if (backwards) steer = -steer;
        const float lock = lockAt(v, kmh);
        steer = std::clamp(steer, -lock, lock);
        bool right = v.steerAngle() < steer - kSteerBand;
        bool left = v.steerAngle() > steer + kSteerBand;
        if (scrub) {
            // Full lock one way or the other every frame: the wheels dither about the angle the
            // route wants while the grip is always exceeded.
            right = v.steerAngle() < steer;
            left = !right;
        }
        return hold(accel, brake, right, left, handbrake, inverted, why);
    }

    // The axles sit symmetrically about the body's centre on every vehicle of the catalogue.
    static float wheelbaseOf(const VehicleController& v) { return v.wheelbase() > 0.1f ? v.wheelbase() : kWheelbase; }

    // Full lock at this speed, in degrees: less the faster, like the vehicle's.
    static float lockAt(const VehicleController& v, float kmh) {
        const float fast = v.topSpeed > 0.f ? std::clamp(std::abs(kmh) / v.topSpeed, 0.f, 1.f) : 0.f;
        return v.maxSteerAngle * (1.f + (v.steerAtTopSpeed - 1.f) * fast);
    }

    // Whether full lock asks the tyres for more than they hold at this speed (the vehicle's
    // corner limit): only then does steering scrub speed off.
    static bool scrubs(const VehicleController& v, float kmh) {
        const float ms = kmh / 3.6f;
        if (v.maxLateralAccel <= 0.f || ms * ms < 1.f) return false;
        const float grip = glm::degrees(std::atan(wheelbaseOf(v) * v.maxLateralAccel / (ms * ms)));
        return lockAt(v, kmh) > grip + 2.f;
    }

    Engine& e_;
    Ref<GameControllerScript> gc_;
    Ref<AutopilotRoute> route_;
    std::vector<AutopilotAction> actions_;
    InputControl* pedals_[5] = {};
    GameObject* engineButton_ = nullptr;
    GameObject* leftInd_ = nullptr;
    GameObject* rightInd_ = nullptr;
    GameObject* lightsButton_ = nullptr;
    GameObject* hazardButton_ = nullptr;
    GameObject* skip_ = nullptr;
    int clickPause_ = 0;
    size_t next_ = 0;
    glm::vec2 prev_{0.f};
    bool standing_ = false;
    float stood_ = 0.f;
    std::int64_t startUs_ = -1;
};

} // namespace

bool runAutopilot(Engine& e, const std::function<bool()>& stepFrame, AutopilotResult& out, std::string& error) {
    Scene* scene = e.activeScenePtr();
    out = {};
    out.level = scene ? scene->name() : "?";
    auto* gc = e.FindObjectOfType<GameControllerScript>();
    if (!gc) {
        error = "autopilot: scene " + out.level + " has no GameControllerScript to drive";
        return false;
    }
    auto* route = e.FindObjectOfType<AutopilotRoute>();
    if (!route) {
        error = "autopilot: scene " + out.level + " has no AutopilotRoute";
        return false;
    }
    if (!route->validate(error)) {
        error = "autopilot: " + out.level + ": " + error;
        return false;
    }
    Driver driver(e, *gc, *route);
    if (!driver.findControls(error)) {
        error = "autopilot: " + out.level + ": " + error;
        return false;
    }
    Ref<GameControllerScript> level(gc);
    const std::int64_t openedUs = e.time().timeUs;
    // A minute past the time the level has left, something is wrong with it: give up then.
    // (before its first frame the level has not set its time yet: its whole timer then).
    const double left = std::max(double(gc->presentLevelTimer), gc->started() ? 0.0 : double(gc->levelTimer));
    const std::int64_t giveUpUs = openedUs + std::int64_t((left + 60.0) * 1e6);
    for (;;) {
        if (!level) {
            out.ending = "the level closed";
            break;
        }
        if (level->currentState == GameState::isLevelClear) {
            out.cleared = true;
            break;
        }
        if (level->currentState == GameState::isGameOver) {
            out.ending = "game over";
            break;
        }
        if (e.time().timeUs > giveUpUs) {
            out.ending = "stuck past the level's timer";
            break;
        }
        std::string why;
        if (!driver.decide(why)) {
            out.ending = why;
            break;
        }
        if (!stepFrame()) {
            out.ending = "the run was cut short";
            break;
        }
    }
    const std::int64_t from = driver.started() ? driver.startUs() : openedUs;
    out.seconds = double(e.time().timeUs - from) * 1e-6;
    PrefsStore& s = e.store();
    out.tips = s.GetInt("Tip");
    out.tipCount = s.GetInt("TipMulti");
    if (out.cleared) out.score = s.GetInt("Score_Levels") + s.GetInt("Time") + s.GetInt("Tip");
    return true;
}

} // namespace cl
