/*
 * Shows adverts on request and turns a finished rewarded video into a stored reward flag. Requests
 * arrive as store keys set to 1: Update polls them, and LoadAdsTypeOf shows a plain advert or
 * starts the wait for a rewarded one, which ShowAd can also start directly. The result comes back
 * by callback to the manager registered in LiveServices at that moment, as the one that showed the
 * video may have been replaced.
 */
#include "services/AdManager.h"

#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"
#include "services/LiveServices.h"

namespace cl {

void AdManager::bind(Binder<AdManager>& b) {
    b.field("OnyraGameIDs", &AdManager::OnyraGameIDs).field("rewardedAdsType", &AdManager::rewardedAdsType);
    b.op("LoadAdsTypeOf", &AdManager::LoadAdsTypeOf)
        .op("ShowAd", &AdManager::ShowAd)
        .op("HandleShowResult", &AdManager::HandleShowResult);
}

AdManager* AdManager::Instance(Engine& e) { return LiveServices::of(e).adManager.get(); }

void AdManager::Awake() {
    LiveServices& live = LiveServices::of(engine());
    if (AdManager* older = live.adManager.get(); older && older != this) {
        // Only the behaviour goes; its object stays. Disabling it first ends its waiting
        // sequences and its polling in this very frame, not at the frame's end.
        older->setEnabled(false);
        engine().destroy(*older);
    }
    // The newest manager takes over, so its own `rewardedAdsType` decides later payouts, even for
    // a video the older one showed.
    live.adManager = this;
    engine().dontDestroyOnLoad(gameObject());
    AdvertService::of(engine()).Initialize(OnyraGameIDs, false);
}

void AdManager::Update() {
    PrefsStore& s = engine().store();
    for (const char* key : {LEVEL_REWARD_ADS, LEVEL_CLEAR_ADS, LEVEL_PAUSE_ADS, GAME_OVER_ADS})
        if (s.GetInt(key) == 1) LoadAdsTypeOf(key);
}

void AdManager::LoadAdsTypeOf(const std::string& type) {
    if (type == LEVEL_CLEAR_ADS || type == LEVEL_PAUSE_ADS || type == GAME_OVER_ADS)
        AdvertService::of(engine()).Show();
    else if (type == LEVEL_REWARD_ADS)
        StartCoroutine(WaitForAd());
    // Cleared at once, not when the video is shown; otherwise the next frame's poll would start a
    // second wait.
    engine().store().SetInt(type, 0);
}

void AdManager::ShowAd() { StartCoroutine(WaitForAd()); }

Task AdManager::WaitForAd() {
    AdvertService& ads = AdvertService::of(engine());
    while (!ads.IsReady(kRewardedPlacement)) co_await NextFrame{};
    // Any state but Ready ends the sequence with no video and no result, and nothing here tries
    // again.
    if (ads.GetPlacementState(kRewardedPlacement) != AdvertService::PlacementState::Ready) co_return;
    Engine* e = &engine();
    // The callback may run after this manager is gone, so it holds a reference it can test, not
    // `this`.
    Ref<AdManager> self(this);
    AdvertService::ShowOptions options;
    options.resultCallback = [e, self](AdvertService::ShowResult r) { deliver(*e, self, r); };
    ads.Show(kRewardedPlacement, std::move(options));
}

void AdManager::deliver(Engine& e, const Ref<AdManager>& shower, AdvertService::ShowResult result) {
    if (AdManager* live = Instance(e)) live->HandleShowResult(result);
    else if (AdManager* own = shower.get()) own->HandleShowResult(result);
    else e.log().line(std::string("AdManager: a video result (") + AdvertService::resultName(result) +
                      ") arrived with no advert manager left; nothing is paid");
}

void AdManager::HandleShowResult(AdvertService::ShowResult result) {
    PrefsStore& s = engine().store();
    switch (result) {
    case AdvertService::ShowResult::Failed: engine().log().line("The ad failed to be shown."); return;
    case AdvertService::ShowResult::Skipped: engine().log().line("The ad was skipped before reaching the end."); return;
    case AdvertService::ShowResult::Finished:
        // Rewards are flags, not sums: two videos finished before the flag is cleared still leave
        // it at 1.
        switch (rewardedAdsType) {
        case RewardedAdsType::MenuReward:
        case RewardedAdsType::LevelRewind: s.SetInt("rewarded", 1); return;
        case RewardedAdsType::LevelReward: s.SetInt("Coins_Reward", 1); return;
        }
        engine().log().line("AdManager: unknown rewardedAdsType " + std::to_string(int(rewardedAdsType)) +
                            "; the finished video pays nothing");
        return;
    }
    engine().log().line("AdManager: unknown video result " + std::to_string(int(result)));
}

} // namespace cl
