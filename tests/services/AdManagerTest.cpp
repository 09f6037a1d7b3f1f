/*
 * Runs AdManager against the real advertising service in a stepped engine. Game code asks for an
 * advert by setting a preference flag to 1; on a later frame the manager clears the flag, waits
 * until the placement is ready and asks the service to show it. A finished rewarded video then
 * stores a payment flag chosen by the manager's current purpose. The panel tests cover the other
 * end, the components that raise those request flags and clear them on starting. Flags are the
 * link between the two sides, so the tests set or read them directly and step frames in between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/sdk/AdvertService.h"
#include "platform/store/PrefsStore.h"
#include "services/AdManager.h"
#include "services/AdTestingScript.h"
#include "services/CheckinAdPackage.h"
#include "services/adsController.h"

using namespace cl;
using Result = AdvertService::ShowResult;
using Outcome = AdvertService::AutoOutcome;

namespace {

// An engine with the real advertising service, set per test, and advert managers made on demand.
struct Ads {
    // A hundred of these frames make one second, which seconds() depends on.
    static constexpr std::int64_t kFrameUs = 10000;
    Engine e;
    AdvertService* sdk = nullptr;

    // The defaults give a placement that is ready at once and a one-second video that finishes.
    // Tests that need to look at an advert on screen pass Outcome::None, and those about waiting
    // pass a ready delay.
    explicit Ads(Outcome outcome = Outcome::Finish, float readyDelay = 0.f, float videoSeconds = 1.f) {
        e.log().setEcho(false);
        e.types().add<AdManager>("AdManager");
        e.types().add<adsController>("adsController");
        e.types().add<AdTestingScript>("AdTestingScript");
        e.types().add<CheckinAdPackage>("CheckinAdPackage");
        AdvertService::Settings s;
        s.autoOutcome = outcome;
        s.readyDelaySeconds = readyDelay;
        s.videoSeconds = videoSeconds;
        s.defaultAdSeconds = 1.f;
        // The engine owns the service; sdk is a plain pointer that is valid as long as e is. It is
        // installed before a manager exists, because a manager initialises it as soon as it is
        // added.
        sdk = &e.install(std::make_unique<AdvertService>(e, s));
    }
    // Each call makes another object, so a second call in a test replaces the first manager.
    AdManager& manager(const std::string& name = "AdManager") {
        return e.createObject(name).AddComponent<AdManager>();
    }
    PrefsStore& store() { return e.store(); }
    void frames(int n) { e.frames(n, kFrameUs); }
    // Adding 0.5 rounds to the nearest frame, so 1.5 s is 150 frames even when the product falls
    // just short of a whole number.
    void seconds(double s) { frames(int(s * 100 + 0.5)); }
    // A key that was not stored reads as 0, the same as a cleared one.
    int flag(const char* k) { return store().GetInt(k); }
};

TEST(AdManager, RegistersAndInitialisesTheServiceWithItsGameId) {
    Ads a;
    AdManager& m = a.manager();
    EXPECT_EQ(AdManager::Instance(a.e), &m);
    EXPECT_TRUE(a.sdk->isInitialized());
    EXPECT_EQ(a.sdk->gameId(), "1234567");  // the service's configured identifier

    Ads b;
    GameObject& o = b.e.createObject("AdManager");
    // Inactive while the component is added, so the manager does not start until its identifier is
    // set. On an active object the service would be initialised before the assignment.
    o.SetActive(false);
    o.AddComponent<AdManager>().OnyraGameIDs = "7654321";  // a scene's own identifier
    o.SetActive(true);
    EXPECT_EQ(b.sdk->gameId(), "7654321");
}

TEST(AdManager, ServesEveryRaisedFlagInOneFrameRewardedFirst) {
    Ads a(Outcome::None);
    a.manager();
    a.frames(1);
    // The rewarded flag is raised last, so its advert being first on screen shows the manager's
    // own order and not the order of raising.
    for (const char* k : {"adss_gameover", "adss_pause", "adss_clear", "adss_rewardVideo"}) a.store().SetInt(k, 1);
    a.frames(1);
    for (const char* k : {"adss_rewardVideo", "adss_clear", "adss_pause", "adss_gameover"}) EXPECT_EQ(a.flag(k), 0) << k;
    // The rewarded video was asked for first (its placement is ready at once), so it is the one on
    // screen and the three default adverts behind it were all requested too.
    EXPECT_EQ(a.sdk->showCount(), 4);
    EXPECT_EQ(a.sdk->showingPlacement(), "rewardedVideo");
}

TEST(AdManager, ThreeDefaultAdvertsInOneFrame) {
    Ads a(Outcome::None);
    a.manager();
    a.frames(1);
    for (const char* k : {"adss_clear", "adss_pause", "adss_gameover"}) a.store().SetInt(k, 1);
    a.frames(1);
    EXPECT_EQ(a.sdk->showCount(), 3);
    // The first of the three holds the screen, as Outcome::None does not end it here.
    EXPECT_EQ(a.sdk->showingPlacement(), "video");
    for (const char* k : {"adss_clear", "adss_pause", "adss_gameover"}) EXPECT_EQ(a.flag(k), 0) << k;
    a.frames(5);
    EXPECT_EQ(a.sdk->showCount(), 3);  // a flag is served once
}

TEST(AdManager, WaitsForTheVideoWithoutLimitAndEveryRequestWaitsOnItsOwn) {
    Ads a(Outcome::Finish, 2.f);
    a.manager();
    a.store().SetInt("adss_rewardVideo", 1);
    // The flag is cleared although the placement isn't ready, which lets the next line raise it
    // again and start a second waiting sequence.
    a.frames(1);
    a.store().SetInt("adss_rewardVideo", 1);
    a.frames(1);
    EXPECT_EQ(a.flag("adss_rewardVideo"), 0);
    // Two frames plus 1.5 s make 1.52 s, short of the 2 s delay; the further second below brings
    // it to 2.52 s.
    a.seconds(1.5);
    EXPECT_EQ(a.sdk->showCount(), 0);
    a.seconds(1.0);
    EXPECT_EQ(a.sdk->showCount(), 2);  // both sequences asked once the placement was ready
}

TEST(AdManager, TheFinishedVideoPaysByThePurposeHeldWhenTheResultArrives) {
    // pays is the flag expected to be 1 and not_ the one expected to stay 0. The underscore is
    // needed because not is an operator word in C++.
    struct Case {
        RewardedAdsType atRequest, atResult;
        const char* pays;
        const char* not_;
    };
    // The last two rows change the purpose while the video plays. MenuReward at the request and
    // LevelReward at the result pays Coins_Reward, so the purpose must be read when the result
    // arrives.
    const Case cases[] = {
        {RewardedAdsType::MenuReward, RewardedAdsType::MenuReward, "rewarded", "Coins_Reward"},
        {RewardedAdsType::LevelRewind, RewardedAdsType::LevelRewind, "rewarded", "Coins_Reward"},
        {RewardedAdsType::LevelReward, RewardedAdsType::LevelReward, "Coins_Reward", "rewarded"},
        {RewardedAdsType::MenuReward, RewardedAdsType::LevelReward, "Coins_Reward", "rewarded"},
        {RewardedAdsType::LevelReward, RewardedAdsType::LevelRewind, "rewarded", "Coins_Reward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.atRequest) << " -> " << int(c.atResult));
        Ads a(Outcome::Finish, 0.f, 1.f);
        AdManager& m = a.manager();
        m.rewardedAdsType = c.atRequest;
        a.store().SetInt("adss_rewardVideo", 1);
        a.frames(2);
        // Makes sure the purpose changes during the video; otherwise the mixed rows would prove
        // nothing.
        ASSERT_TRUE(a.sdk->showing());
        m.rewardedAdsType = c.atResult;
        a.seconds(1.5);
        EXPECT_FALSE(a.sdk->showing());
        EXPECT_EQ(a.flag(c.pays), 1);
        EXPECT_EQ(a.flag(c.not_), 0);
    }
}

TEST(AdManager, ASkippedOrFailedVideoStoresNothing) {
    struct Case {
        Outcome outcome;
        const char* line;
    };
    const Case cases[] = {{Outcome::Skip, "The ad was skipped before reaching the end."},
                          {Outcome::Fail, "The ad failed to be shown."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Ads a(c.outcome);
        // With this purpose a finished video would have stored Coins_Reward.
        a.manager().rewardedAdsType = RewardedAdsType::LevelReward;
        a.store().SetInt("adss_rewardVideo", 1);
        a.seconds(2.0);
        // The advert was really requested, so the unpaid flags come from its outcome and not from
        // a request that was lost.
        EXPECT_EQ(a.sdk->showCount(), 1);
        EXPECT_TRUE(a.e.log().contains(c.line));
        EXPECT_EQ(a.flag("Coins_Reward"), 0);
        EXPECT_EQ(a.flag("rewarded"), 0);
    }
}

TEST(AdManager, AnUnknownFlagShowsNothingAndIsCleared) {
    Ads a;
    AdManager& m = a.manager();
    a.store().SetInt("adss_bonus", 1);
    // Called directly, as the key is not one of the request flags the other tests raise.
    m.LoadAdsTypeOf("adss_bonus");
    a.seconds(1.0);
    EXPECT_EQ(a.flag("adss_bonus"), 0);
    // Tells a flag set to 0 from a deleted key, which GetInt alone cannot do.
    EXPECT_TRUE(a.store().HasKey("adss_bonus"));
    EXPECT_EQ(a.sdk->showCount(), 0);
}

TEST(AdManager, ANewerManagerReplacesTheOlderBehaviourAndEndsItsWaiting) {
    Ads a(Outcome::Finish, 1.f);
    AdManager& old = a.manager("OldAds");
    // Taken now because the old component is gone after the next frame, while its object lives on.
    GameObject& oldObject = old.gameObject();
    a.store().SetInt("adss_rewardVideo", 1);
    a.frames(2);  // the old manager waits for the placement
    AdManager& fresh = a.manager("NewAds");
    a.frames(1);
    EXPECT_EQ(AdManager::Instance(a.e), &fresh);
    EXPECT_EQ(oldObject.GetComponent<AdManager>(), nullptr);  // only the behaviour went
    EXPECT_FALSE(oldObject.destroyRequested());
    // Each manager initialises the service for itself.
    EXPECT_EQ(a.sdk->initializeCount(), 2);
    // Well past the one-second delay. The old manager had already taken the flag, so the new one
    // has no request to serve.
    a.seconds(2.0);
    EXPECT_EQ(a.sdk->showCount(), 0);  // the old waiting sequence ended with its manager
}

TEST(AdManager, AVideoOnScreenWhileItsManagerIsReplacedPaysThroughTheLiveOne) {
    Ads a(Outcome::Finish, 0.f, 1.f);
    AdManager& old = a.manager("OldAds");
    old.rewardedAdsType = RewardedAdsType::MenuReward;
    a.store().SetInt("adss_rewardVideo", 1);
    a.frames(2);
    ASSERT_TRUE(a.sdk->showing());
    // The purposes differ on purpose: the old manager's would store "rewarded", so Coins_Reward
    // shows that the result went through the new one.
    AdManager& fresh = a.manager("NewAds");
    fresh.rewardedAdsType = RewardedAdsType::LevelReward;
    a.seconds(1.5);
    EXPECT_EQ(a.flag("Coins_Reward"), 1);
    EXPECT_EQ(a.flag("rewarded"), 0);
}

TEST(AdRequestPanels, EachOperationRaisesItsOwnFlag) {
    Ads a;
    GameObject& o = a.e.createObject("Panels");
    // The three panels share one object, and no frame runs in this test, so neither their starting
    // nor a manager can clear a flag between the call and the check.
    auto& ctl = o.AddComponent<adsController>();
    auto& testing = o.AddComponent<AdTestingScript>();
    auto& checkin = o.AddComponent<CheckinAdPackage>();
    struct Case {
        Component* c;
        const char* op;
        const char* flag;  // empty: raises none
    };
    // Operations that sound alike can raise different flags in different panels, so the table must
    // be read row by row.
    const Case cases[] = {
        {&ctl, "pauseAd", "adss_pause"},          {&ctl, "levelClear", "adss_clear"},
        {&ctl, "gameOver", "adss_gameover"},      {&ctl, "rewardVideo", "adss_rewardVideo"},
        {&testing, "Onyra", "adss_gameover"},     {&testing, "OnyraReward", "adss_rewardVideo"},
        {&testing, "Chartboost", "adss_pause"},   {&testing, "Admob", "adss_clear"},
        {&testing, "HeyzapInter", "adss_HeyzapInter"}, {&testing, "HeyzapVideo", "adss_HeyzapVedio"},
        {&checkin, "ShowOnyraAd", "adss_gameover"}, {&checkin, "ShowOnyraRewardAd", "adss_rewardVideo"},
        {&checkin, "ShowChartboost", "adss_clear"}, {&checkin, "AdmobAd", "adss_pause"},
        {&checkin, "ShowAdColony", "adss_AdColonyReward"}, {&checkin, "ShowHeyzapInter", ""},
        {&checkin, "ShowHeyzapVedio", ""},
    };
    const char* all[] = {"adss_pause", "adss_clear", "adss_gameover", "adss_rewardVideo", "adss_HeyzapInter",
                         "adss_HeyzapVedio", "adss_AdColonyReward"};
    for (const Case& c : cases) {
        // Clears what the previous row raised.
        for (const char* k : all) a.store().SetInt(k, 0);
        std::string error;
        ASSERT_TRUE(a.e.callOperation(*c.c, c.op, {}, &error)) << error;
        // Checks the whole list, so an operation that raises a second flag fails too.
        for (const char* k : all) EXPECT_EQ(a.flag(k), std::string(k) == c.flag ? 1 : 0) << c.op << " " << k;
    }
}

TEST(AdRequestPanels, StartClearsThePanelsFlags) {
    struct Case {
        bool testing;
        std::vector<std::string> cleared, kept;
    };
    const Case cases[] = {
        {true,
         {"adss_gameover", "adss_pause", "adss_clear", "adss_rewardVideo", "adss_HeyzapInter", "adss_HeyzapVedio"},
         {"adss_AdColonyReward"}},
        {false,
         {"adss_gameover", "adss_pause", "adss_clear", "adss_rewardVideo", "adss_AdColonyReward"},
         {"adss_HeyzapInter", "adss_HeyzapVedio"}},
    };
    for (const Case& c : cases) {
        Engine e;
        e.log().setEcho(false);
        for (const auto& k : c.cleared) e.store().SetInt(k, 1);
        // Flags of the other panel are raised as well, to show that starting leaves them alone.
        for (const auto& k : c.kept) e.store().SetInt(k, 1);
        GameObject& o = e.createObject("Panel");
        if (c.testing) o.AddComponent<AdTestingScript>();
        else o.AddComponent<CheckinAdPackage>();
        // The panel starts in this frame, and with no manager in this engine nothing else clears
        // the flags.
        e.frame(10000);
        for (const auto& k : c.cleared) EXPECT_EQ(e.store().GetInt(k), 0) << k;
        for (const auto& k : c.kept) EXPECT_EQ(e.store().GetInt(k), 1) << k;
    }
}

} // namespace
