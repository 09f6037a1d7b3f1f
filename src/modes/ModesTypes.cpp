/*
 * Registers the luggage and hazard components with the type registry, each under a string equal to
 * its class name.
 */
#include "modes/ModesTypes.h"

#include "modes/LuggageBody.h"
#include "modes/LuggageDeParenter.h"
#include "modes/LuggageTrigger.h"
#include "modes/MoveTo.h"
#include "modes/OnTriggerEvent.h"
#include "modes/Quarrow.h"
#include "modes/explosionactive.h"
#include "modes/ontriggersea.h"
#include "modes/triggerStone.h"
#include "modes/waterCollision.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

void registerModesTypes(TypeRegistry& t) {
    // The string is separate from the C++ identifier, so renaming a class leaves its registered
    // name unchanged until the string is edited too.
    t.add<LuggageBody>("LuggageBody");
    t.add<LuggageDeParenter>("LuggageDeParenter");
    t.add<LuggageTrigger>("LuggageTrigger");
    t.add<waterCollision>("waterCollision");
    t.add<ontriggersea>("ontriggersea");
    t.add<triggerStone>("triggerStone");
    t.add<explosionactive>("explosionactive");
    t.add<Quarrow>("Quarrow");
    t.add<OnTriggerEvent>("OnTriggerEvent");
    t.add<MoveTo>("MoveTo");
}

} // namespace cl
