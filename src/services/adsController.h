#pragma once
#include "platform/core/TypeRegistry.h"

namespace cl {

// Raises the advert request flags for controls and animation events of a scene; the advert
// manager serves them. The rewarded request leaves the manager's purpose as it is.
class adsController : public Component {
public:
    static void bind(Binder<adsController>& b);

    void pauseAd();
    void levelClear();
    void gameOver();
    void rewardVideo();
};

} // namespace cl
