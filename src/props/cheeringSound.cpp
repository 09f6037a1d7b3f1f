/*
 * Keeps a sound in step with one flag: Start plays it if the flag is set, and each entry of a
 * "Player" collider flips the flag and then stops or plays the sound.
 */
#include "props/cheeringSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace cl {

void cheeringSound::bind(Binder<cheeringSound>& b) {
    b.field("cheering", &cheeringSound::cheering).field("soundactivate", &cheeringSound::soundactivate);
}

void cheeringSound::Start() {
    if (AudioSource* s = cheering.get(); s && soundactivate) s->Play();
}

void cheeringSound::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    const bool was = soundactivate;
    soundactivate = !soundactivate;
    AudioSource* s = cheering.get();
    // The flag has flipped already, even with no sound to switch.
    if (!s) return;
    if (was)
        s->Stop();
    else
        s->Play();
}

} // namespace cl
