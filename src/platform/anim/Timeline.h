#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/TypeRegistry.h"

namespace cl {

class Timeline;

// What a clip does before its start and after its end: nothing (the track lets go of it) or
// hold its first or last frame at full weight.
enum class TimelineExtrapolation { None = 0, Hold = 1 };
template <>
struct Codec<TimelineExtrapolation> {
    static std::string decode(const Value& v, TimelineExtrapolation& out, LoadContext&);
    static Value encode(TimelineExtrapolation e);
    static void copy(const TimelineExtrapolation& s, TimelineExtrapolation& d, const Remap&) { d = s; }
};

// Authored data of a clip that only its track type reads; kept as written in the scene file.
struct ClipData {
    Value value = Value::object();
};
template <>
struct Codec<ClipData> {
    static std::string decode(const Value& v, ClipData& out, LoadContext&);
    static Value encode(const ClipData& d) { return d.value; }
    static void copy(const ClipData& s, ClipData& d, const Remap&) { d = s; }
};

// One clip on a track: `start` and `duration` in seconds of timeline time. Its weight rises
// linearly over `easeIn` and falls over `easeOut`; where two clips of a track overlap, the
// overlap is their blend (at least as long as the authored ease).
struct TimelineClip {
    using IsRecordType = void;
    float start = 0.f;
    float duration = 1.f;
    float easeIn = 0.f;
    float easeOut = 0.f;
    TimelineExtrapolation preExtrapolation = TimelineExtrapolation::None;
    TimelineExtrapolation postExtrapolation = TimelineExtrapolation::None;
    ClipData data;

    static void bind(Binder<TimelineClip>& b);
    double end() const { return double(start) + double(duration); }
};

// A track: a type name (a built-in "activation", "transform", "animator", "audio", or one a game
// subsystem registered), the object it drives and its clips in time order.
struct TimelineTrack {
    using IsRecordType = void;
    std::string type;
    Ref<GameObject> bound;
    bool muted = false;
    std::vector<TimelineClip> clips;

    static void bind(Binder<TimelineTrack>& b);
};
// A track naming an unknown type, or a clip whose data its type refuses, stops the load.
template <>
struct Codec<TimelineTrack> {
    static std::string decode(const Value& v, TimelineTrack& out, LoadContext& ctx);
    static Value encode(const TimelineTrack& t);
    static void copy(const TimelineTrack& s, TimelineTrack& d, const Remap& m);
};

// ---- extension points -------------------------------------------------------------------------

// The per-clip behaviour a track type makes from a clip's authored data, once per clip each time
// the timeline builds its graph (at Play).
class TimelinePlayable {
public:
    virtual ~TimelinePlayable() = default;
};

// One input of a mixer, one per clip, in clip order.
struct TimelineInput {
    bool valid = false;
    bool playing = false;   // the timeline's time is inside the clip, or held by extrapolation
    float weight = 0.f;     // 0..1 from the clip's eases
    double localTime = 0.;  // seconds into the clip (clamped where held)
    TimelinePlayable* playable = nullptr;
};

struct TimelineFrameInfo {
    double time = 0.;        // the timeline's time
    float deltaTime = 0.f;   // timeline seconds since the last evaluation
    bool timelinePlaying = false;
};

// Combines the inputs of a track each evaluated frame and writes its bound object.
class TimelineMixer {
public:
    virtual ~TimelineMixer() = default;
    virtual void ProcessFrame(const TimelineFrameInfo& info, GameObject* bound, const std::vector<TimelineInput>& inputs) = 0;
    // The graph is torn down (Stop, a new Play, the player disabled).
    virtual void OnGraphStop(GameObject* /*bound*/) {}
};

// A kind of track. Types hold no state (they are tables of code, like the component bindings),
// so one registry serves every engine in the process.
class TimelineTrackType {
public:
    virtual ~TimelineTrackType() = default;
    // An error text for authored clip data this type cannot use, or empty.
    virtual std::string checkClip(const Value& /*data*/) const { return {}; }
    virtual std::unique_ptr<TimelinePlayable> CreatePlayable(Timeline& graph, GameObject& owner, const TimelineClip& clip) const = 0;
    virtual std::unique_ptr<TimelineMixer> CreateTrackMixer(Timeline& graph, GameObject* bound, int inputCount) const = 0;
};

// Registers (or replaces) a track type by name; the built-in types are always there.
void registerTimelineTrackType(std::string name, std::shared_ptr<const TimelineTrackType> type);
const TimelineTrackType* findTimelineTrackType(std::string_view name);

// ---- the player -------------------------------------------------------------------------------

// The timeline player. Play builds the graph (a playable per clip and a mixer per track) and
// runs the timeline in scaled game time; it is evaluated in the per-frame step (Update), once a
// frame, every track in authored order. At its length it evaluates the last frame and stops
// (`loop` starts it over instead). Stop tears the graph down; what the tracks last wrote stays.
class Timeline : public Component {
public:
    std::vector<TimelineTrack> tracks;
    float length = 0.f;  // seconds; 0 means the end of the last clip
    bool playOnAwake = false;
    bool loop = false;

    static void bind(Binder<Timeline>& b);

    void Play();
    void Stop();
    void Pause();
    void Resume();
    void Evaluate();  // writes the tracks at the current time, playing or not
    bool isPlaying() const { return playing_; }
    double duration() const;  // seconds
    double time() const { return double(timeUs_) * 1e-6; }
    void setTime(double seconds);
    void SetTime(float seconds) { setTime(seconds); }

    // The inputs of a track at a time, as its mixer sees them (for tests and tools).
    std::vector<TimelineInput> inputsAt(size_t track, double t) const;

    // The local pose an object had when this timeline first drove it: keyed offsets apply to it
    // however often the timeline is played, stopped or scrubbed.
    struct RestPose {
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    const RestPose& restPoseOf(GameObject& o);

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Built {
        std::vector<std::unique_ptr<TimelinePlayable>> playables;
        std::unique_ptr<TimelineMixer> mixer;
    };
    void build();
    void teardown();
    void evaluate(float dt);

    bool playing_ = false;
    bool paused_ = false;
    std::int64_t timeUs_ = 0;
    std::int64_t lastFrameUs_ = 0;
    std::vector<Built> graph_;
    std::vector<std::pair<Ref<GameObject>, RestPose>> rest_;
};

} // namespace cl
