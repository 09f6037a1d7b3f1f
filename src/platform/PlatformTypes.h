#pragma once

namespace cl {

class TypeRegistry;

// Every component type of the engine's own folders (physics, audio, widgets, ...).
void registerPlatformTypes(TypeRegistry& types);

} // namespace cl
