/*
 * Gives the type registry the UI components, plus the driving input that sits on them, each under
 * a text name.
 */
#include "platform/ui/UiTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/AutoHide.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiScreen.h"
#include "platform/vehicle/InputControl.h"

namespace cl {

// The names are literals, separate from the C++ identifiers: renaming a class leaves its
// registered name alone, while editing a literal changes the name scene files must use.
void registerUiTypes(TypeRegistry& types) {
    types.add<Canvas>("Canvas");
    types.add<RectTransform>("RectTransform");
    types.add<Text>("Text");
    types.add<Image>("Image");
    types.add<Button>("Button");
    types.add<Toggle>("Toggle");
    types.add<Dropdown>("Dropdown");
    types.add<Slider>("Slider");
    types.add<InputControl>("InputControl");
    types.add<AutoHide>("AutoHide");
    types.add<SafeArea>("SafeArea");
}

} // namespace cl
