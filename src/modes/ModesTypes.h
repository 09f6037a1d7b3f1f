#pragma once

namespace cl {

class TypeRegistry;
// Luggage and hazards.
void registerModesTypes(TypeRegistry& t);

} // namespace cl
