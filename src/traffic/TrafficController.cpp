/*
 * Runs a light as a coroutine that calls step() once a second, where the counter timeUsing picks
 * the state from consecutive red, orange and green windows. The trigger handler reads that same
 * state at the moment of entry and turns it into one reward or penalty. Start must set the counter
 * first, because the first step already derives the state from it.
 */
#include "traffic/TrafficController.h"

#include "level/PointsController.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace cl {

void TrafficController::bind(Binder<TrafficController>& b) {
    b.field("trafficLightstate", &TrafficController::trafficLightstate)
        .field("redLight", &TrafficController::redLight)
        .field("orangeLight", &TrafficController::orangeLight)
        .field("greenLight", &TrafficController::greenLight)
        .field("pointsController", &TrafficController::pointsController)
        .field("redTime", &TrafficController::redTime)
        .field("orangeTime", &TrafficController::orangeTime)
        .field("greenTime", &TrafficController::greenTime)
        .field("timeUsing", &TrafficController::timeUsing)
        .field("usedOnce", &TrafficController::usedOnce);
    b.op("SetTrafficLights", &TrafficController::SetTrafficLights);
}

void TrafficController::Start() {
    // Fixed presets: they do not follow the authored windows.
    switch (trafficLightstate) {
    case TrafficLightState::red: timeUsing = 0; break;
    // With the default times 10 is the end of red and 12 the end of orange; the first step adds
    // one, so 12 becomes 13 and stays green.
    case TrafficLightState::orange: timeUsing = 10; break;
    case TrafficLightState::green: timeUsing = 12; break;
    }
    if (!pointsController)
        engine().log().line("TrafficController on '" + gameObject().name() +
                            "': no pointsController; crossings are not judged");
    StartCoroutine(WaitForTrafficLights());
}

Task TrafficController::WaitForTrafficLights() {
    for (;;) {
        step();
        co_await WaitSeconds{1.f};
    }
}

void TrafficController::step() {
    timeUsing += 1;
    SetTrafficLights();
    // With the default times the state turns orange at 10 and green at 12; at 22 it stays green
    // for one more step while the counter returns to 0, so a cycle takes 22 steps.
    if (timeUsing < redTime)
        trafficLightstate = TrafficLightState::red;
    else if (timeUsing < redTime + orangeTime)
        trafficLightstate = TrafficLightState::orange;
    else if (timeUsing < redTime + orangeTime + greenTime)
        trafficLightstate = TrafficLightState::green;
    else
        timeUsing = 0;
}

void TrafficController::SetTrafficLights() {
    // A light may lack a lamp; the missing one is skipped.
    auto show = [](const Ref<GameObject>& lamp, bool on) {
        if (lamp) lamp->SetActive(on);
    };
    show(redLight, trafficLightstate == TrafficLightState::red);
    show(orangeLight, trafficLightstate == TrafficLightState::orange);
    show(greenLight, trafficLightstate == TrafficLightState::green);
}

void TrafficController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || usedOnce) return;
    if (!pointsController) return;  // named in the log at start
    switch (trafficLightstate) {
    case TrafficLightState::green: pointsController->GrantTipPoints("Green Light Crossing"); break;
    case TrafficLightState::orange: pointsController->GrantTipPoints("Orange Light Crossing"); break;
    case TrafficLightState::red: pointsController->PunishTipPoints("Red Light Crossing"); break;
    }
    // Set only after a judgement; from then on the vehicle's other colliders and later crossings
    // are ignored.
    usedOnce = true;
}

} // namespace cl
