#pragma once

namespace cl {

class TypeRegistry;

// MeshRenderer, Camera, SunLight and Environment: what the window draws.
void registerRenderTypes(TypeRegistry& types);

} // namespace cl
