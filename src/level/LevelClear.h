#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"

namespace cl {

class Button;
class Text;

// The level-clear panel: shows the breakdown, pays the total into "Score" and "Cash", and offers
// a bonus bought with a rewarded video.
class LevelClear : public Component {
public:
    Ref<Text> Score, Time, TimeMulti, Tip, TipMulti, TotalScore, RewardOrUnavailability;
    Ref<Button> DoubleReward;

    static void bind(Binder<LevelClear>& b);
    void Update() override;

    void LevelClearFunction();
    void ScoreCalc(Text* widget, const std::string& key);
    int sumAllScore();
    void CallDoubleReward();
    void CallDoubleRewardDone();
};

} // namespace cl
