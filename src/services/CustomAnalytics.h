#pragma once
#include <cstdint>
#include <string>

#include "platform/core/TypeRegistry.h"

namespace cl {

// The one wrapper through which the game reports progress to the analytics service: starts,
// completions and failures of every scene, and the player leaving. Lives in the start scene and
// survives loads; the newest wrapper replaces an older one.
class CustomAnalytics : public Component {
public:
    std::int64_t startTime = 0;  // local date-time, microseconds
    bool initiatedOnce = false;

    static void bind(Binder<CustomAnalytics>& b);

    // The live wrapper, or null.
    static CustomAnalytics* Instance(Engine& e);

    static void LevelIsStarted(Engine& e, int number);
    static void LevelIsComplete(Engine& e, int number, int timeTaken);
    static void LevelIsFailed(Engine& e, int number, int timeTaken);
    static void eventMessage(Engine& e, const std::string& eventName);
    static std::string GetRoundedTime(float timeTaken);
    static int TimeDifferenceInSeconds(std::int64_t startUs, std::int64_t endUs);

    void LevelisComplete(int number);
    void LevelisFailed(int number);
    // Bound forms of the class-level reports, for scene events.
    void LevelStarted(int number) { LevelIsStarted(engine(), number); }

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void DelayedStart();
    void reportLeaving();
};

} // namespace cl
