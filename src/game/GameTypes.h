#pragma once

namespace cl {

class TypeRegistry;

// Every behaviour type of the game, by the name scene files use.
void registerGameTypes(TypeRegistry& types);

} // namespace cl
