/*
 * Turns the results kept in the prefs store into the figures on the level-clear panel and pays
 * them out. LevelClearFunction copies the stored parts to their texts, has sumAllScore bank the
 * total, then shows the new balance. The bonus runs separately: CallDoubleReward only files a
 * request, and Update pays once the "Coins_Reward" flag reads 1.
 */
#include "level/LevelClear.h"

#include "platform/core/Engine.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"

namespace cl {

void LevelClear::bind(Binder<LevelClear>& b) {
    b.field("Score", &LevelClear::Score)
        .field("Time", &LevelClear::Time)
        .field("TimeMulti", &LevelClear::TimeMulti)
        .field("Tip", &LevelClear::Tip)
        .field("TipMulti", &LevelClear::TipMulti)
        .field("TotalScore", &LevelClear::TotalScore)
        .field("RewardOrUnavailability", &LevelClear::RewardOrUnavailability)
        .field("DoubleReward", &LevelClear::DoubleReward);
    b.op("LevelClearFunction", &LevelClear::LevelClearFunction)
        .op("sumAllScore", &LevelClear::sumAllScore)
        .op("CallDoubleReward", &LevelClear::CallDoubleReward)
        .op("CallDoubleRewardDone", &LevelClear::CallDoubleRewardDone);
}

void LevelClear::ScoreCalc(Text* widget, const std::string& key) {
    if (widget) widget->text = std::to_string(engine().store().GetInt(key));
}

// "Score" is read after sumAllScore, so TotalScore shows the running balance with this level
// included. Each call pays again, so call it once per clear.
void LevelClear::LevelClearFunction() {
    ScoreCalc(Score.get(), "Score_Levels");
    ScoreCalc(Time.get(), "Time");
    ScoreCalc(TimeMulti.get(), "TimeMulti");
    ScoreCalc(Tip.get(), "Tip");
    ScoreCalc(TipMulti.get(), "TipMulti");
    sumAllScore();
    ScoreCalc(TotalScore.get(), "Score");
}

// The multipliers are displayed but not added. With 5000, 300 and a Tip of -100, both balances
// rise by 5200.
int LevelClear::sumAllScore() {
    PrefsStore& s = engine().store();
    const int total = s.GetInt("Score_Levels") + s.GetInt("Time") + s.GetInt("Tip");
    s.SetInt("Score", s.GetInt("Score") + total);
    s.SetInt("Cash", s.GetInt("Cash") + total);
    return total;
}

void LevelClear::Update() {
    // Runs while the panel is active; every finished bonus video seen here pays.
    PrefsStore& s = engine().store();
    if (s.GetInt("Coins_Reward") == 1) {
        CallDoubleRewardDone();
        // Clearing the flag stops the next frame from paying the same video again.
        s.SetInt("Coins_Reward", 0);
    }
}

void LevelClear::CallDoubleReward() {
    engine().store().SetInt("adss_rewardVideo", 1);
    if (AdManager* ads = AdManager::Instance(engine())) ads->rewardedAdsType = RewardedAdsType::LevelReward;
}

void LevelClear::CallDoubleRewardDone() {
    if (RewardOrUnavailability) {
        RewardOrUnavailability->text = "1000 Coins Added";
        RewardOrUnavailability->color = glm::vec4(0.f, 1.f, 0.f, 1.f);
        RewardOrUnavailability->gameObject().SetActive(true);
    }
    PrefsStore& s = engine().store();
    s.SetInt("Score", s.GetInt("Score") + 1000);
    ScoreCalc(TotalScore.get(), "Score");
    if (DoubleReward) DoubleReward->interactable = false;
}

} // namespace cl
