#pragma once

namespace cl {

class TypeRegistry;

// The menus' behaviours: the start scene, the main menu, mode selection and their helpers.
void registerMenusTypes(TypeRegistry& t);

} // namespace cl
