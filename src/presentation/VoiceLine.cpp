/*
 * Logs at start when this object has no AudioSource or its source has no clip; it does not play
 * the line itself.
 */
#include "presentation/VoiceLine.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace cl {

void VoiceLine::bind(Binder<VoiceLine>& b) { b.field("text", &VoiceLine::text); }

void VoiceLine::Start() {
    const AudioSource* s = gameObject().GetComponent<AudioSource>();
    if (!s || !s->clip)
        engine().log().line("VoiceLine on " + gameObject().name() + ": no voice clip; run tools/make_voice");
}

} // namespace cl
