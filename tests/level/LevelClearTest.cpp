/*
 * Checks what clearing a level pays and what a later reward adds to the open panel. ClearRig hangs
 * a LevelClear panel with real texts and a button on the rig's clear panel, and clearWith sets the
 * tips and the remaining time before it has the controller clear the level. The scoring tests
 * compare two views of the result, the panel's texts and the saved values in the store. The bonus
 * tests carry on from a cleared level: a reward reaches the panel as "Coins_Reward" in the store,
 * and a later frame turns it into points. Cases in a table get a fresh rig each, so no score or
 * cash carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/LevelClear.h"
#include "objectives/BayRig.h"
#include "platform/sdk/AdvertService.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"

using namespace cl;

namespace {

// The bay rig's level (build index 4) with a level-clear panel of real widgets.
struct ClearRig : cl::test::BayRig {
    static constexpr int N = 4;
    LevelClear* panel = nullptr;
    Text *score = nullptr, *time = nullptr, *timeMulti = nullptr, *tip = nullptr, *tipMulti = nullptr,
         *total = nullptr, *reward = nullptr;
    Button* doubleReward = nullptr;

    ClearRig() {
        panel = &clearPanel->AddComponent<LevelClear>();
        auto text = [&](const char* name) {
            GameObject& o = e.createObject(name, nullptr, clearPanel);
            return &o.AddComponent<Text>();
        };
        panel->Score = score = text("Score");
        panel->Time = time = text("Time");
        panel->TimeMulti = timeMulti = text("TimeMulti");
        panel->Tip = tip = text("Tip");
        panel->TipMulti = tipMulti = text("TipMulti");
        panel->TotalScore = total = text("TotalScore");
        panel->RewardOrUnavailability = reward = text("RewardOrUnavailability");
        // Hidden at first, so the bonus tests can tell from its active flag whether a reward was
        // announced.
        reward->gameObject().SetActive(false);
        GameObject& btn = e.createObject("DoubleReward", nullptr, clearPanel);
        panel->DoubleReward = doubleReward = &btn.AddComponent<Button>();
        // The call is bound by object, component name and method name, so it has to target
        // clearPanel, the object that holds the LevelClear component.
        doubleReward->onClick.calls.push_back(EventCall{clearPanel, "LevelClear", "CallDoubleReward", {}, false});
        gc->_levClear = panel;
        frames(2);  // the level has started: "Score_Levels" = 5000, "Tip" = 0
    }
    PrefsStore& store() { return e.store(); }
    // Clears the level with this much time left and these tips.
    void clearWith(float secondsLeft, int tipPoints, int tipCount) {
        // The tips go in after the rig's start frames, which leave "Tip" at 0, and before
        // LevelClear(), which works out the total from them.
        store().SetInt("Tip", tipPoints);
        store().SetInt("TipMulti", tipCount);
        gc->presentLevelTimer = secondsLeft;
        gc->LevelClear();
    }
    // Joins the six texts into one string, so a single comparison covers the completion score,
    // time bonus, whole seconds, tip points, tip count and total.
    std::string shown() const {
        return score->text + " " + time->text + " " + timeMulti->text + " " + tip->text + " " + tipMulti->text +
               " = " + total->text;
    }
};

TEST(LevelClearScoring, PaysCompletionScoreTimeBonusAndTips) {
    struct Case {
        float secondsLeft;
        int tip, tipCount;
        const char* panel;
        int total;
    };
    // The total is 5000 + 10 per whole second + tip points. With 123.9 s left that is 5000 + 1230
    // + 300 = 6530; with no time left and -200 in tips it is 5000 + 0 - 200 = 4800. The tip count
    // is shown but not added.
    const Case cases[] = {
        {123.9f, 300, 3, "5000 1230 123 300 3 = 6530", 6530},  // whole seconds only
        {0.f, -200, -2, "5000 0 0 -200 -2 = 4800", 4800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        ClearRig r;
        // A starting balance shows that the total is added to "Cash", while "Score" is replaced by
        // it.
        r.store().SetInt("Cash", 1000);
        r.clearWith(c.secondsLeft, c.tip, c.tipCount);
        EXPECT_EQ(r.shown(), c.panel);
        EXPECT_EQ(r.store().GetInt("Score"), c.total);
        EXPECT_EQ(r.store().GetInt("Cash"), 1000 + c.total);
        EXPECT_EQ(r.store().GetInt("LevelCompleted_4"), 1);
        EXPECT_EQ(r.store().GetInt("PenaltyMulti"), 0);
        EXPECT_TRUE(r.clearPanel->activeSelf());
        EXPECT_EQ(r.gc->currentState, GameState::isLevelClear);
        EXPECT_EQ(r.e.log().lines().back(), "You Win");
    }
}

// The first clear pays 5000 + 1230 + 300 = 6530 and the second 5000 + 1000 + 0 = 6000. Cash holds
// both, Score just the second.
TEST(LevelClearScoring, ASecondClearPaysAgainAndScoreHoldsOnlyTheNewTotal) {
    ClearRig r;
    r.clearWith(123.f, 300, 3);
    r.clearWith(100.f, 0, 0);
    EXPECT_EQ(r.store().GetInt("Score"), 6000);
    EXPECT_EQ(r.store().GetInt("Cash"), 6530 + 6000);
    EXPECT_EQ(r.store().GetInt("LevelCompleted_4"), 1);
    EXPECT_EQ(r.total->text, "6000");
}

TEST(LevelClearScoring, LevelsClearedStepsByOneOnlyWhenBelowTheNextLevel) {
    // Clearing level 4 can raise the count to 5 at most. A count of 0 becomes 1 rather than
    // jumping to 5, and 5 or 9 stays as it is.
    const std::pair<int, int> cases[] = {{0, 1}, {3, 4}, {4, 5}, {5, 5}, {9, 9}};  // N = 4
    for (const auto& [before, after] : cases) {
        ClearRig r;
        r.store().SetInt("LevelsCleared", before);
        r.clearWith(10.f, 0, 0);
        EXPECT_EQ(r.store().GetInt("LevelsCleared"), after) << before;
    }
}

TEST(LevelClearBonus, AWatchedVideoAddsAThousandToScoreButNotToCash) {
    ClearRig r;
    AdvertService::Settings s;
    s.autoOutcome = AdvertService::AutoOutcome::Finish;
    s.readyDelaySeconds = 0.f;
    s.videoSeconds = 1.f;
    AdvertService& sdk = r.e.install(std::make_unique<AdvertService>(r.e, s));
    AdManager& ads = r.e.createObject("AdManager").AddComponent<AdManager>();
    r.clearWith(123.f, 300, 3);
    // Read after the clear has paid its 6530, so the later comparison isolates what the video does
    // to cash.
    const int cash = r.store().GetInt("Cash");

    // The click records the reward type at once, but the video is checked two frames later. The
    // total must stay at 6530 while it plays; the 1.5 s run then outlasts the one-second video.
    r.doubleReward->onClick.Invoke();
    EXPECT_EQ(ads.rewardedAdsType, RewardedAdsType::LevelReward);
    r.frames(2);
    EXPECT_TRUE(sdk.showing());
    EXPECT_EQ(r.total->text, "6530");
    r.seconds(1.5);
    EXPECT_EQ(r.total->text, "7530");
    EXPECT_EQ(r.store().GetInt("Score"), 7530);
    EXPECT_EQ(r.store().GetInt("Cash"), cash);
    EXPECT_EQ(r.store().GetInt("Coins_Reward"), 0);  // consumed
    EXPECT_FALSE(r.doubleReward->interactable);
    EXPECT_TRUE(r.reward->gameObject().activeSelf());
    EXPECT_EQ(r.reward->text, "1000 Coins Added");
    EXPECT_EQ(r.reward->color, glm::vec4(0.f, 1.f, 0.f, 1.f));
}

TEST(LevelClearBonus, ASkippedVideoChangesNothing) {
    ClearRig r;
    AdvertService::Settings s;
    s.autoOutcome = AdvertService::AutoOutcome::Skip;
    s.readyDelaySeconds = 0.f;
    r.e.install(std::make_unique<AdvertService>(r.e, s));
    r.e.createObject("AdManager").AddComponent<AdManager>();
    r.clearWith(123.f, 300, 3);
    r.doubleReward->onClick.Invoke();
    r.seconds(2.0);
    EXPECT_EQ(r.total->text, "6530");
    EXPECT_EQ(r.store().GetInt("Score"), 6530);
    // The button stays usable after a skip, unlike after a paid reward, which disables it.
    EXPECT_TRUE(r.doubleReward->interactable);
    EXPECT_FALSE(r.reward->gameObject().activeSelf());
}

TEST(LevelClearBonus, EveryRewardSeenWhileThePanelIsOpenPaysAndNoneWhileItIsClosed) {
    ClearRig r;
    // Writes the reward straight to the store, without an advert service. It waits there until the
    // panel opens, then pays on the next frame: 6530 + 1000 = 7530, and a second one makes 8530.
    r.store().SetInt("Coins_Reward", 1);
    r.frames(3);
    EXPECT_EQ(r.store().GetInt("Coins_Reward"), 1);  // the panel is not open yet
    r.clearWith(123.f, 300, 3);
    r.frames(1);
    EXPECT_EQ(r.total->text, "7530");
    r.store().SetInt("Coins_Reward", 1);
    r.frames(1);
    EXPECT_EQ(r.total->text, "8530");
    EXPECT_EQ(r.store().GetInt("Cash"), 6530);
}

} // namespace
