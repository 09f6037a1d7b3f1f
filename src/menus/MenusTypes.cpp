/*
 * Adds the six menu behaviours to the registry it is given, each under a string equal to its class
 * name, so renaming a class means deciding whether its registered name changes too.
 */
#include "menus/MenusTypes.h"

#include "menus/MainMenuScript.h"
#include "menus/ModeSelection.h"
#include "menus/PanelSwitch.h"
#include "menus/StartingScene.h"
#include "menus/Turntable.h"
#include "menus/Unlockingfreeroam.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

void registerMenusTypes(TypeRegistry& t) {
    t.add<StartingScene>("StartingScene");
    t.add<MainMenuScript>("MainMenuScript");
    t.add<ModeSelection>("ModeSelection");
    t.add<Unlockingfreeroam>("Unlockingfreeroam");
    t.add<Turntable>("Turntable");
    t.add<PanelSwitch>("PanelSwitch");
}

} // namespace cl
