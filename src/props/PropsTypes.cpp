/*
 * Adds the props components to the type registry it is given, and keeps no state of its own. The
 * template argument picks the class, and the string is the name it is registered under, spelled
 * here as the class is, lower-case initials included.
 */
#include "props/PropsTypes.h"

#include "platform/core/TypeRegistry.h"
#include "props/Arena_CubeControls.h"
#include "props/DayToNight.h"
#include "props/PeopleActive.h"
#include "props/RootMotionOff.h"
#include "props/RotateGlow.h"
#include "props/RotateVehicle.h"
#include "props/ScrollUVs.h"
#include "props/TestScript.h"
#include "props/WheelRotation.h"
#include "props/cheeringSound.h"
#include "props/cheeringSoundOff.h"
#include "props/effect_activate.h"
#include "props/effect_deactivate.h"
#include "props/rotate.h"
#include "props/screns.h"
#include "props/textDeactivate.h"
#include "props/wheelMove.h"

namespace cl {

void registerPropsTypes(TypeRegistry& t) {
    // The string does not follow a rename of the class: whatever looks the type up by name depends
    // on this spelling, so change the two together with care.
    t.add<Arena_CubeControls>("Arena_CubeControls");
    t.add<DayToNight>("DayToNight");
    t.add<PeopleActive>("PeopleActive");
    t.add<RootMotionOff>("RootMotionOff");
    t.add<RotateGlow>("RotateGlow");
    t.add<RotateVehicle>("RotateVehicle");
    t.add<ScrollUVs>("ScrollUVs");
    t.add<TestScript>("TestScript");
    t.add<WheelRotation>("WheelRotation");
    t.add<cheeringSound>("cheeringSound");
    t.add<cheeringSoundOff>("cheeringSoundOff");
    t.add<effect_activate>("effect_activate");
    t.add<effect_deactivate>("effect_deactivate");
    t.add<rotate>("rotate");
    t.add<screns>("screns");
    t.add<textDeactivate>("textDeactivate");
    t.add<wheelMove>("wheelMove");
}

} // namespace cl
