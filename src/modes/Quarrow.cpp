/*
 * Looks up the player's object one second after start and pushes it forward when a collider tagged
 * "Player" enters.
 */
#include "modes/Quarrow.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cl {

void Quarrow::bind(Binder<Quarrow>& b) {
    b.field("Car", &Quarrow::Car).field("speed", &Quarrow::speed);
    b.op("Findcar", &Quarrow::Findcar);
}

void Quarrow::Start() { Invoke("Findcar", 1.f); }

void Quarrow::Findcar() { Car = engine().FindWithTag("Player"); }

void Quarrow::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    engine().log().line("collision is detection hlakjflka djflkdsa jf;lkadjf ");
    GameObject* car = Car.get();
    // Before Findcar has run, Car holds only what the scene set; when empty, the entry gives no
    // push.
    if (!car) return;
    // The force goes to the stored Car, not to the object that entered.
    if (auto* rb = car->GetComponent<Rigidbody>()) rb->AddForce(car->transform().forward() * float(speed), ForceMode::Force);
}

} // namespace cl
