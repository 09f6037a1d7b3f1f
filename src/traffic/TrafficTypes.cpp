/*
 * Registers the seven traffic components with the type registry, each under a string equal to its
 * class name. The strings are separate from the types, so renaming a class leaves its registered
 * name as it was.
 */
#include "traffic/TrafficTypes.h"

#include "platform/core/TypeRegistry.h"
#include "traffic/AITrafficSpline.h"
#include "traffic/NavigationScript.h"
#include "traffic/LearningLevelChecks.h"
#include "traffic/TrafficController.h"
#include "traffic/TutorialController.h"
#include "traffic/blinkidicator.h"
#include "traffic/lightChange.h"

namespace cl {

void registerTrafficTypes(TypeRegistry& t) {
    t.add<TrafficController>("TrafficController");
    t.add<lightChange>("lightChange");
    t.add<blinkidicator>("blinkidicator");
    t.add<LearningLevelChecks>("LearningLevelChecks");
    t.add<TutorialController>("TutorialController");
    t.add<AITrafficSpline>("AITrafficSpline");
    t.add<NavigationScript>("NavigationScript");
}

} // namespace cl
