#pragma once

namespace cl {

class TypeRegistry;

// The widget types for scene files, and the on-screen driving input (InputControl), which sits
// on a widget: Canvas, RectTransform, Text, Image, Button, Toggle, Dropdown, Slider, InputControl.
void registerUiTypes(TypeRegistry& types);

} // namespace cl
