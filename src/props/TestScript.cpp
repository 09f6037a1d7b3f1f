/*
 * Sets the time scale to 1 at start and calls StartEngine(0) on the object's vehicle controller,
 * if it has one.
 */
#include "props/TestScript.h"

#include "platform/core/Engine.h"
#include "platform/vehicle/VehicleController.h"

namespace cl {

void TestScript::Start() {
    engine().time().timeScale = 1.f;
    if (auto* v = gameObject().GetComponent<VehicleController>()) v->StartEngine(0);
}

} // namespace cl
