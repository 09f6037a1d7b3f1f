#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"

namespace cl {

class Rewindable;
class Rigidbody;

// What one body is at the end of one fixed step.
struct RewindFrame {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 velocity{0.f};
    glm::vec3 angularVelocity{0.f};
};

// The time-rewind recorder of one engine. After every fixed step's physics it records each
// Rewindable body into a ring of the last historySeconds() (default 15 s); memory per body is
// fixed when the body is first seen: kBytesPerBodySecond for every second of history.
//
// StartRewind plays the history backwards, one recorded step per fixed step, with physics off
// for the recorded bodies (Rigidbody::setPlayback): they move only as recorded, still meeting
// triggers. Reaching the oldest entry holds there. StopRewind leaves every body where the rewind
// stopped, gives its physics back with the recorded velocities, raises its onRewindStopped and
// forgets the history after that point, so recording goes on from there.
//
// A body first recorded after the point rewound to goes back to its first recorded pose; a body
// removed meanwhile is dropped from the history. A rewind whose bodies are all gone (the scene
// was left while it ran) ends by itself, so the next scene records from its start.
class RewindRecorder : public FixedStepSystem {
public:
    static constexpr float kDefaultHistorySeconds = 15.f;
    static constexpr std::size_t kBytesPerBodySecond =
        sizeof(RewindFrame) * std::size_t(1000000 / Time::kFixedStepUs);

    explicit RewindRecorder(Engine& e);
    ~RewindRecorder() override;
    RewindRecorder(const RewindRecorder&) = delete;
    RewindRecorder& operator=(const RewindRecorder&) = delete;

    // The engine's recorder, installed on first use (after the physics world, so it records
    // the poses each physics step produced).
    static RewindRecorder& of(Engine& e);

    // Out of range (not above 0, above an hour) is refused with a log line. Clears the history.
    bool setHistorySeconds(float seconds);
    float historySeconds() const;
    int capacitySteps() const { return capacity_; }

    void track(Rewindable& r);
    std::size_t trackedBodies() const { return tracks_.size(); }
    std::size_t historyBytes() const;

    void StartRewind();
    void StopRewind();
    bool rewinding() const { return rewinding_; }
    // Recorded steps held now, and how many of them the running rewind has gone back.
    int historySteps() const { return count_; }
    int stepsBack() const { return rewinding_ ? int(newest_ - cursor_) : 0; }

    void step(float dt) override;
    void dispatchContacts() override {}

private:
    struct Track {
        Ref<Rewindable> owner;
        Ref<Rigidbody> body;
        std::int64_t first = -1;  // step of its first record; -1 before any
        bool held = false;        // taken by the running rewind
        std::vector<RewindFrame> ring;
    };
    void record();
    void playBack();
    RewindFrame& slot(Track& t, std::int64_t step) { return t.ring[size_t(step % capacity_)]; }
    // The step whose record stands for `step` for this body (its first, if it came later).
    std::int64_t clampTo(const Track& t, std::int64_t step) const { return step < t.first ? t.first : step; }
    void pose(Track& t, const RewindFrame& f);

    Engine& engine_;
    int capacity_;
    std::map<std::uint64_t, Track> tracks_;  // by object id: a stable order
    std::int64_t newest_ = -1;              // step number of the newest record
    int count_ = 0;                         // records held, up to capacity_
    std::int64_t cursor_ = -1;               // the step shown while rewinding
    bool rewinding_ = false;
};

} // namespace cl
