/*
 * Adds the navigation components to a type registry, each under a text name that does not follow a
 * renamed class by itself.
 */
#include "platform/nav/NavTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavRoad.h"
#include "platform/nav/SplineFollower.h"
#include "platform/nav/SplinePath.h"

namespace cl {

void registerNavTypes(TypeRegistry& types) {
    types.add<SplinePath>("SplinePath");
    types.add<SplineFollower>("SplineFollower");
    types.add<NavRoad>("NavRoad");
    types.add<NavAgent>("NavAgent");
}

} // namespace cl
