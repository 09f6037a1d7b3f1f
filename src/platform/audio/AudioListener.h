#pragma once
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

class AudioDevice;

// Where the player hears from: sources are panned and attenuated relative to this object's
// position and facing. The first enabled listener is used; with none, the origin.
class AudioListener : public Component {
public:
    AudioListener() = default;
    ~AudioListener() override;

    static void bind(Binder<AudioListener>& b);

    void OnEnable() override;
    void OnDisable() override;

    void deviceGone() { device_ = nullptr; }

private:
    AudioDevice* device_ = nullptr;
};

} // namespace cl
