/*
 * Registers the audio components with the type registry under their class names, ImpactSound as
 * well as the source and listener.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ImpactSound.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

void registerAudioTypes(TypeRegistry& types) {
    types.add<AudioSource>("AudioSource");
    types.add<AudioListener>("AudioListener");
    types.add<ImpactSound>("ImpactSound");
}

} // namespace cl
