/*
 * Raises an event after a watched timeline has had time to finish. Start takes the length, Update
 * polls for the first playing frame and schedules DelayedEventCall, and callOnce stops any further
 * scheduling.
 */
#include "presentation/TimelineEndEvent.h"

#include "platform/anim/Timeline.h"
#include "platform/core/Engine.h"

namespace cl {

void TimelineEndEvent::bind(Binder<TimelineEndEvent>& b) {
    b.field("director", &TimelineEndEvent::director)
        .field("onEndEvent", &TimelineEndEvent::onEndEvent)
        .field("durationOfAnim", &TimelineEndEvent::durationOfAnim)
        .field("callOnce", &TimelineEndEvent::callOnce);
    b.op("DelayedEventCall", &TimelineEndEvent::DelayedEventCall);
}

void TimelineEndEvent::Start() {
    // Replaces an authored durationOfAnim when there is a director; the length is read only here.
    if (Timeline* d = director.get()) durationOfAnim = float(d->duration());
    else engine().log().line("TimelineEndEvent '" + gameObject().name() + "': no director to watch");
}

void TimelineEndEvent::Update() {
    Timeline* d = director.get();
    if (!d || !d->isPlaying() || callOnce) return;
    Invoke("DelayedEventCall", durationOfAnim);
    engine().log().line("Played Got Called on " + gameObject().name());
    // Not reset here, so playing the timeline again schedules nothing more.
    callOnce = true;
}

void TimelineEndEvent::DelayedEventCall() {
    engine().log().line("End Got Called on " + gameObject().name());
    onEndEvent.Invoke();
}

} // namespace cl
