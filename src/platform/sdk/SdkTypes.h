#pragma once

namespace cl {

class TypeRegistry;

// The sdk folder's component types for scene files. The services are engine services, not
// components, so there are none today.
void registerSdkTypes(TypeRegistry& types);

} // namespace cl
