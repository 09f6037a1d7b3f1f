/*
 * Pairs each objective component class with the name under which the registry knows it. One call
 * adds them all to the caller's registry and keeps no state of its own. The strings are separate
 * from the class identifiers, so renaming a class leaves its registered name as it was until the
 * string is edited too.
 */
#include "objectives/ObjectivesTypes.h"

#include "objectives/FinalDestination.h"
#include "objectives/FinalDestination1.h"
#include "objectives/FinalDestinationhilliBus.h"
#include "objectives/subObjective.h"
#include "objectives/destinationAnimation.h"
#include "objectives/ObjectiveProjectorScript.h"
#include "objectives/PlayParkAnimation.h"
#include "objectives/remove_arrowpointers.h"
#include "objectives/subObjectiveAnimationActivate.h"
#include "objectives/Level5_Rounds.h"
#include "objectives/VehicleParkingPoint.h"
#include "objectives/VehicleParkingPointDelayed.h"

namespace cl {

void registerObjectivesTypes(TypeRegistry& t) {
    t.add<FinalDestination>("FinalDestination");
    t.add<VehicleParkingPoint>("VehicleParkingPoint");
    t.add<VehicleParkingPointDelayed>("VehicleParkingPointDelayed");
    t.add<FinalDestination1>("FinalDestination1");
    t.add<FinalDestinationCheck>("FinalDestinationCheck");
    t.add<FinalDestinationhilliBus>("FinalDestinationhilliBus");
    t.add<subObjective>("subObjective");
    t.add<destinationAnimation>("destinationAnimation");
    t.add<ObjectiveProjectorScript>("ObjectiveProjectorScript");
    t.add<ProjectorScript>("ProjectorScript");
    t.add<PlayParkAnimation>("PlayParkAnimation");
    // Inherits all its behaviour from PlayParkAnimation, but needs an entry of its own to be found
    // under this name.
    t.add<PlayArrowAnimation>("PlayArrowAnimation");
    t.add<remove_arrowpointers>("remove_arrowpointers");
    t.add<subObjectiveAnimationActivate>("subObjectiveAnimationActivate");
    t.add<Level5_Rounds>("Level5_Rounds");
}

} // namespace cl
