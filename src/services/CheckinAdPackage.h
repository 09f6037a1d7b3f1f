#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// The second advert test panel. Its buttons map the networks to other flags than
// AdTestingScript's do; each panel keeps its own mapping.
class CheckinAdPackage : public Component {
public:
    static void bind(Binder<CheckinAdPackage>& b);

    void Start() override;

    void ShowOnyraAd();
    void ShowOnyraRewardAd();
    void ShowChartboost();
    void AdmobAd();
    void ShowAdColony();
    void ShowHeyzapInter() {}
    void ShowHeyzapVedio() {}
};

} // namespace cl
