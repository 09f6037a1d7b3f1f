/*
 * Offers a panel of advert buttons that write request flags to the engine's store, after clearing
 * those flags on start. The buttons do not call an advert service themselves, so a press has no
 * direct result to handle here.
 */
#include "services/CheckinAdPackage.h"

#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"

namespace cl {

void CheckinAdPackage::bind(Binder<CheckinAdPackage>& b) {
    b.op("ShowOnyraAd", &CheckinAdPackage::ShowOnyraAd)
        .op("ShowOnyraRewardAd", &CheckinAdPackage::ShowOnyraRewardAd)
        .op("ShowChartboost", &CheckinAdPackage::ShowChartboost)
        .op("AdmobAd", &CheckinAdPackage::AdmobAd)
        .op("ShowAdColony", &CheckinAdPackage::ShowAdColony)
        .op("ShowHeyzapInter", &CheckinAdPackage::ShowHeyzapInter)
        .op("ShowHeyzapVedio", &CheckinAdPackage::ShowHeyzapVedio);
}

void CheckinAdPackage::Start() {
    // Clearing comes first so that a request raised earlier is not mistaken for a press on this
    // panel. A button given a new key needs that key in this list too.
    PrefsStore& s = engine().store();
    for (const char* k : {"adss_gameover", "adss_pause", "adss_clear", "adss_rewardVideo", "adss_AdColonyReward"})
        s.SetInt(k, 0);
}

void CheckinAdPackage::ShowOnyraAd() { engine().store().SetInt("adss_gameover", 1); }
void CheckinAdPackage::ShowOnyraRewardAd() { engine().store().SetInt("adss_rewardVideo", 1); }
void CheckinAdPackage::ShowChartboost() { engine().store().SetInt("adss_clear", 1); }
void CheckinAdPackage::AdmobAd() { engine().store().SetInt("adss_pause", 1); }
void CheckinAdPackage::ShowAdColony() { engine().store().SetInt("adss_AdColonyReward", 1); }

} // namespace cl
