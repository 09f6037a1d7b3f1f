/*
 * Start plays UpDownAnim on the Animation beside it and slows it once Play succeeds, so one second
 * of keys lasts four; without an Animation it only logs.
 */
#include "objectives/PlayParkAnimation.h"

#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"

namespace cl {

void PlayParkAnimation::Start() {
    auto* a = gameObject().GetComponent<Animation>();
    if (!a) {
        engine().log().line(typeName() + " on " + gameObject().name() + ": no Animation with the clip UpDownAnim");
        return;
    }
    if (a->Play("UpDownAnim")) a->SetSpeed("UpDownAnim", 0.25f);
}

} // namespace cl
