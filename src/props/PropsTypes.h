/*
 * Declares the call that adds the props components to a type registry.
 */
#pragma once

namespace cl {

class TypeRegistry;

void registerPropsTypes(TypeRegistry& types);

} // namespace cl
