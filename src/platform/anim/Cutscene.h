#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/TypeRegistry.h"

namespace cl {

// What one step of a cutscene does.
enum class CutsceneStepKind {
    Event = 0,       // raise the step's onStep
    Activate = 1,    // show the target object
    Deactivate = 2,  // hide it
    Pose = 3,        // put the target at the step's world position and rotation
};

// Written by name in scene files ("event", "activate", "deactivate", "pose"), so an authored typo
// stops the load instead of silently doing nothing.
template <>
struct Codec<CutsceneStepKind> {
    static std::string decode(const Value& v, CutsceneStepKind& out, LoadContext&);
    static Value encode(CutsceneStepKind k);
    static void copy(const CutsceneStepKind& s, CutsceneStepKind& d, const Remap&) { d = s; }
};
const char* cutsceneStepKindName(CutsceneStepKind k);

// One timed step; `time` is seconds of game time after Play.
struct CutsceneStep {
    using IsRecordType = void;
    float time = 0.f;
    CutsceneStepKind kind = CutsceneStepKind::Event;
    Ref<GameObject> target;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    Event onStep;

    static void bind(Binder<CutsceneStep>& b);
};

// The cutscene sequencer: Play runs the authored steps at their times in scaled game time (so a
// paused game pauses the cutscene), then raises onFinished once `duration` (or the last step's
// time, if later) has passed. Steps of equal time run in authored order. Steps due at 0 run
// inside Play, so a cutscene "starts at once". Playing again restarts it; Stop ends it without
// onFinished, as does disabling the component.
class Cutscene : public Component {
public:
    std::vector<CutsceneStep> steps;
    float duration = 0.f;
    Event onFinished;

    static void bind(Binder<Cutscene>& b);

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds of game time since Play; 0 when not playing.
    float elapsed() const;

    void Update() override;
    void OnDisable() override;

private:
    void runDue();
    std::int64_t endUs() const;

    bool playing_ = false;
    std::int64_t startUs_ = 0;
    std::vector<size_t> order_;  // step indices by time, authored order among equals
    size_t next_ = 0;
    std::uint64_t generation_ = 0;  // bumped by Play and Stop, so a step that restarts us stops the old run
};

} // namespace cl
