/*
 * Declares the call that registers presentation components and the subtitle track.
 */
#pragma once

namespace cl {

class TypeRegistry;

void registerPresentationTypes(TypeRegistry& types);

} // namespace cl
