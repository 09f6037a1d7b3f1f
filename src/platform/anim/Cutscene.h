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
    Camera = 4,      // cut to the target's camera; with no target, cut back to the view before
    Move = 5,        // move the target along `path` over `duration` seconds
    Animate = 6,     // play `clip` on the target's Animation (or set that state on its Animator)
    Wait = 7,        // hold the cutscene until `until` is met (at most `duration` seconds, if above 0)
};

// What a wait step waits for.
enum class CutsceneWait {
    Animation = 0,  // the target's Animation has come to the end of `clip` (or of what it plays)
    Call = 1,       // Continue() is called, from an authored event or the game
};

// Written by name in scene files ("event", "activate", "deactivate", "pose", "camera", "move",
// "animate", "wait"; for waits "animation", "call"), so an authored typo stops the load instead
// of silently doing nothing.
template <>
struct Codec<CutsceneStepKind> {
    static std::string decode(const Value& v, CutsceneStepKind& out, LoadContext&);
    static Value encode(CutsceneStepKind k);
    static void copy(const CutsceneStepKind& s, CutsceneStepKind& d, const Remap&) { d = s; }
};
const char* cutsceneStepKindName(CutsceneStepKind k);
template <>
struct Codec<CutsceneWait> {
    static std::string decode(const Value& v, CutsceneWait& out, LoadContext&);
    static Value encode(CutsceneWait w);
    static void copy(const CutsceneWait& s, CutsceneWait& d, const Remap&) { d = s; }
};

// A point of a move's path, in world space.
struct CutscenePose {
    using IsRecordType = void;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};

    static void bind(Binder<CutscenePose>& b);
};

// One timed step; `time` is seconds on the cutscene's clock (see Cutscene). The target is
// `target`, or when that is empty the first active object tagged `targetTag` when the step
// runs: a part of the vehicle the player drives, which the level spawns.
struct CutsceneStep {
    using IsRecordType = void;
    float time = 0.f;
    CutsceneStepKind kind = CutsceneStepKind::Event;
    Ref<GameObject> target;
    std::string targetTag;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    std::vector<CutscenePose> path;  // move: from where the target is, through these poses
    float duration = 0.f;            // move: its length; wait: the longest it holds (0: no limit)
    std::string clip;                // animate: the clip or state; wait: the clip waited for
    CutsceneWait until = CutsceneWait::Animation;
    Event onStep;

    static void bind(Binder<CutsceneStep>& b);
};

// The cutscene sequencer: Play runs the authored steps at their times on the cutscene's clock,
// which runs in scaled game time (so a paused game pauses the cutscene) and stands still while a
// wait step holds it; then it raises onFinished once `duration` (or the last step's time, or the
// end of the last move, if later) has passed on that clock. Steps of equal time run in authored
// order. Steps due at 0 run inside Play, so a cutscene "starts at once". Playing again restarts
// it; Stop ends it without onFinished, as does disabling the component.
//
// A move glides its target from where it stands through the path's poses, evenly spread over
// its duration, on a smooth curve that starts and stops gently; it ends exactly on the last pose
// (a move under way stands still with the clock while a wait holds it).
// A camera cut shows the target's camera (its object made active and its Camera enabled) in
// place of the view before; the next cut, a cut with no target, or the end of the cutscene
// (finished or stopped) puts each camera it showed back as it was.
class Cutscene : public Component {
public:
    std::vector<CutsceneStep> steps;
    float duration = 0.f;
    Event onFinished;

    static void bind(Binder<Cutscene>& b);

    void Play();
    void Stop();
    // Releases a wait for a call; one that comes before the wait is reached is kept for it.
    void Continue();
    bool isPlaying() const { return playing_; }
    bool isWaiting() const { return playing_ && holding_ >= 0; }
    // Seconds on the cutscene's clock since Play; 0 when not playing.
    float elapsed() const;

    void Update() override;
    void OnDisable() override;

private:
    struct Move {
        Ref<GameObject> target;
        std::int64_t startUs = 0, lengthUs = 0;  // on the cutscene's clock
        std::vector<CutscenePose> points;      // where the target stood, then the path
    };
    struct Shown {
        Ref<GameObject> object;
        bool wasActive = false, wasEnabled = false;
    };
    void runDue();
    void run(size_t index, GameObject* target);
    bool waitMet(const CutsceneStep& s) const;
    void moveAll();
    void cutBack();
    void end();
    std::int64_t clockUs() const;
    std::int64_t endUs() const;

    bool playing_ = false;
    std::int64_t startUs_ = 0;
    std::int64_t heldUs_ = 0;    // game time the clock stood still
    std::int64_t holdFromUs_ = 0;  // game time the wait in hand was reached
    long holding_ = -1;          // the wait step in hand, or -1
    Ref<GameObject> waitFor_;    // whose animation the wait in hand watches
    int continues_ = 0;          // Continue calls not yet used by a wait
    std::vector<size_t> order_;  // step indices by time, authored order among equals
    size_t next_ = 0;
    std::vector<Move> moves_;
    std::vector<Shown> shown_;  // cameras cut to, to put back
    std::uint64_t generation_ = 0;  // bumped by Play and Stop, so a step that restarts us stops the old run
};

} // namespace cl
