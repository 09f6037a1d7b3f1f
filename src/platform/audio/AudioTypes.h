#pragma once

namespace cl {

class TypeRegistry;

// AudioSource, AudioListener.
void registerAudioTypes(TypeRegistry& types);

} // namespace cl
