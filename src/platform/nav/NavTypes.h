/*
 * Declares the call that adds the navigation components to a registry.
 */
#pragma once

namespace cl {

class TypeRegistry;

void registerNavTypes(TypeRegistry& types);

} // namespace cl
