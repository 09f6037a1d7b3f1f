/*
 * Fills one type registry with the game's behaviour classes, each under the string that stands for
 * it in scene data. The level and service classes, LightController and two of the modes are added
 * one by one, while traffic, objectives, presentation, props, modes and menus bring their own
 * lists through a register function. A single call from outside runs the whole list.
 */
#include "game/GameTypes.h"

#include "level/AutopilotRoute.h"
#include "level/ControlsPage.h"
#include "level/DashboardDisplay.h"
#include "level/FallRecovery.h"
#include "level/GameControllerScript.h"
#include "level/InstPoint.h"
#include "level/LevelClear.h"
#include "level/ObjectivePointer.h"
#include "level/PauseMenuController.h"
#include "level/PointsController.h"
#include "level/ToggleControls.h"
#include "menus/MenusTypes.h"
#include "modes/InvertedControls.h"
#include "modes/ModesTypes.h"
#include "objectives/ObjectivesTypes.h"
#include "modes/NoBrakesControl.h"
#include "platform/core/TypeRegistry.h"
#include "presentation/PresentationTypes.h"
#include "props/PropsTypes.h"
#include "services/AdManager.h"
#include "services/AdTestingScript.h"
#include "services/CheckinAdPackage.h"
#include "services/adsController.h"
#include "services/CustomAnalytics.h"
#include "signalling/LightController.h"
#include "traffic/TrafficTypes.h"

namespace cl {

void registerGameTypes(TypeRegistry& t) {
    // The string is written out apart from the class, so a class can be renamed without touching
    // scene data as long as its string stays as it is.
    t.add<GameControllerScript>("GameControllerScript");
    t.add<PauseMenuController>("PauseMenuController");
    t.add<InstPoint>("InstPoint");
    t.add<ToggleControls>("ToggleControls");
    t.add<PointsController>("PointsController");
    t.add<AutopilotRoute>("AutopilotRoute");
    t.add<LevelClear>("LevelClear");
    t.add<FallRecovery>("FallRecovery");
    t.add<DashboardDisplay>("DashboardDisplay");
    t.add<ControlsPage>("ControlsPage");
    t.add<ObjectivePointer>("ObjectivePointer");
    t.add<LightController>("LightController");
    t.add<CustomAnalytics>("CustomAnalytics");
    t.add<AdManager>("AdManager");
    t.add<NoBrakesControl>("NoBrakesControl");
    t.add<InvertedControls>("InvertedControls");
    t.add<adsController>("adsController");
    t.add<AdTestingScript>("AdTestingScript");
    t.add<CheckinAdPackage>("CheckinAdPackage");
    // The groups get the same registry, so their names and the ones above form one common set.
    // NoBrakesControl and InvertedControls are added above by hand although their headers sit in
    // modes/ too.
    registerTrafficTypes(t);
    registerObjectivesTypes(t);
    registerPresentationTypes(t);
    registerPropsTypes(t);
    registerModesTypes(t);
    registerMenusTypes(t);
}

} // namespace cl
