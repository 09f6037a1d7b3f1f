/*
 * Translates scene events into advert requests by setting a store key to 1. The keys come from
 * AdManager's constants, so both sides share one spelling, and repeated calls before a request is
 * served still leave a single flag.
 */
#include "services/adsController.h"

#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"
#include "services/AdManager.h"

namespace cl {

void adsController::bind(Binder<adsController>& b) {
    b.op("pauseAd", &adsController::pauseAd)
        .op("levelClear", &adsController::levelClear)
        .op("gameOver", &adsController::gameOver)
        .op("rewardVideo", &adsController::rewardVideo);
}

void adsController::pauseAd() { engine().store().SetInt(AdManager::LEVEL_PAUSE_ADS, 1); }
void adsController::levelClear() { engine().store().SetInt(AdManager::LEVEL_CLEAR_ADS, 1); }
void adsController::gameOver() { engine().store().SetInt(AdManager::GAME_OVER_ADS, 1); }
void adsController::rewardVideo() { engine().store().SetInt(AdManager::LEVEL_REWARD_ADS, 1); }

} // namespace cl
