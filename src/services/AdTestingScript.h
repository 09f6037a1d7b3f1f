#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// Buttons of the advert test scene: each raises one request flag. It sets no purpose, so a
// rewarded video from here pays by whatever the manager's purpose already is.
class AdTestingScript : public Component {
public:
    static void bind(Binder<AdTestingScript>& b);

    void Start() override;

    void Onyra();
    void OnyraReward();
    void Chartboost();
    void Admob();
    void HeyzapInter();
    void HeyzapVideo();
    void NextScene();
};

} // namespace cl
