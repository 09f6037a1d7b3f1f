#pragma once

namespace cl {

class TypeRegistry;

// TrafficController, lightChange, blinkidicator, LearningLevelChecks, TutorialController.
void registerTrafficTypes(TypeRegistry& t);

} // namespace cl
