/*
 * Hands the component to its engine's recorder on enabling; nothing here untracks it on disabling.
 */
#include "platform/rewind/Rewindable.h"

#include "platform/rewind/RewindRecorder.h"

namespace cl {

void Rewindable::bind(Binder<Rewindable>& b) { b.field("onRewindStopped", &Rewindable::onRewindStopped); }

void Rewindable::OnEnable() { RewindRecorder::of(engine()).track(*this); }

} // namespace cl
