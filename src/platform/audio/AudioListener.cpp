/*
 * Adds the listener to the engine's device while it is enabled and takes it off on disable or
 * destruction; the device reads its transform.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"

namespace cl {

void AudioListener::bind(Binder<AudioListener>& /*b*/) {}

AudioListener::~AudioListener() {
    if (device_) device_->removeListener(this);
}

void AudioListener::OnEnable() {
    device_ = &AudioDevice::of(engine());
    device_->addListener(this);
}

void AudioListener::OnDisable() {
    if (device_) device_->removeListener(this);
    device_ = nullptr;
}

} // namespace cl
