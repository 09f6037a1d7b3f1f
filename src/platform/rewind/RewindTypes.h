#pragma once

namespace cl {

class TypeRegistry;
void registerRewindTypes(TypeRegistry& t);

} // namespace cl
