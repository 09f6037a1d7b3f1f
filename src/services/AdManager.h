#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"
#include "platform/sdk/AdvertService.h"

namespace cl {

enum class RewardedAdsType { MenuReward = 0, LevelReward = 1, LevelRewind = 2 };

// The long-lived advert manager. Screens ask for adverts by raising request flags in the store;
// the manager polls them every frame, clears each one it serves and has the advertising service
// show the advert. A rewarded video watched to the end leaves a one-shot reward flag for the
// asking screen. One manager is live per engine (LiveServices); a newer one replaces it.
class AdManager : public Component {
public:
    static constexpr const char* LEVEL_REWARD_ADS = "adss_rewardVideo";
    static constexpr const char* LEVEL_CLEAR_ADS = "adss_clear";
    static constexpr const char* LEVEL_PAUSE_ADS = "adss_pause";
    static constexpr const char* GAME_OVER_ADS = "adss_gameover";
    static constexpr const char* kRewardedPlacement = AdvertService::kRewardedPlacement;

    // The service's game identifier, seven decimal digits. Empty (the default) passes the
    // identifier the advertising service was configured with.
    std::string OnyraGameIDs;
    RewardedAdsType rewardedAdsType = RewardedAdsType::MenuReward;

    static void bind(Binder<AdManager>& b);
    // The live manager, or null.
    static AdManager* Instance(Engine& e);

    void Awake() override;
    void Update() override;

    void LoadAdsTypeOf(const std::string& type);
    void ShowAd();
    Task WaitForAd();
    void HandleShowResult(AdvertService::ShowResult result);

private:
    // The video's result goes to the live manager, so a video still on screen while its manager
    // was replaced pays by the purpose the newest requester set.
    static void deliver(Engine& e, const Ref<AdManager>& shower, AdvertService::ShowResult result);
};

} // namespace cl
