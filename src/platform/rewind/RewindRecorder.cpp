/*
 * Keeps a history of body poses and runs it forwards or backwards, one entry per fixed step.
 * step() either records the tracked bodies under a growing step number or, during a rewind, moves
 * cursor_ back and poses the held bodies from their rings. The rings share one capacity and one
 * numbering, so a step number modulo capacity_ finds the same moment in each. StopRewind moves
 * newest_ back to cursor_, and later records overwrite what lay beyond.
 */
#include "platform/rewind/RewindRecorder.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rewind/Rewindable.h"

namespace cl {

namespace {
constexpr float kStepsPerSecond = float(1000000 / Time::kFixedStepUs);
constexpr float kMaxHistorySeconds = 3600.f;

// At least one step, since slot() takes step numbers modulo the capacity.
int stepsFor(float seconds) { return std::max(1, int(std::lround(seconds * kStepsPerSecond))); }
} // namespace

RewindRecorder::RewindRecorder(Engine& e) : engine_(e), capacity_(stepsFor(kDefaultHistorySeconds)) {}

RewindRecorder::~RewindRecorder() { engine_.removeFixedStepSystem(this); }

RewindRecorder& RewindRecorder::of(Engine& e) {
    if (RewindRecorder* r = e.service<RewindRecorder>()) return *r;
    PhysicsWorld::of(e);  // steps first, so each record holds the step's outcome
    RewindRecorder& r = e.install(std::make_unique<RewindRecorder>(e));
    e.addFixedStepSystem(&r);
    return r;
}

bool RewindRecorder::setHistorySeconds(float seconds) {
    // The negated test also refuses NaN, for which every ordered comparison is false.
    if (!(seconds > 0.f) || seconds > kMaxHistorySeconds) {
        engine_.log().line("RewindRecorder: history of " + std::to_string(seconds) +
                           " s refused; it must be above 0 and at most 3600 s");
        return false;
    }
    // Must come before the capacity changes: it still reads the rings by the old one.
    if (rewinding_) StopRewind();
    capacity_ = stepsFor(seconds);
    newest_ = -1;
    count_ = 0;
    for (auto& [id, t] : tracks_) {
        t.first = -1;
        t.ring.assign(size_t(capacity_), RewindFrame{});
        t.ring.shrink_to_fit();
    }
    return true;
}

float RewindRecorder::historySeconds() const { return float(capacity_) / kStepsPerSecond; }

std::size_t RewindRecorder::historyBytes() const {
    std::size_t n = 0;
    for (const auto& [id, t] : tracks_) n += t.ring.capacity() * sizeof(RewindFrame);
    return n;
}

void RewindRecorder::track(Rewindable& r) {
    Track& t = tracks_[r.gameObject().id()];
    // Enabling the same component again keeps its history.
    if (t.owner.get() == &r) return;
    t = Track{};
    t.owner = &r;
    t.ring.assign(size_t(capacity_), RewindFrame{});
}

void RewindRecorder::step(float) {
    if (rewinding_)
        playBack();
    else
        record();
}

void RewindRecorder::record() {
    ++newest_;
    count_ = std::min(count_ + 1, capacity_);
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        Track& t = it->second;
        Rewindable* owner = t.owner.get();
        if (!owner) {
            it = tracks_.erase(it);
            continue;
        }
        // Asked again each step until a body is found, so one added later is picked up.
        if (!t.body) t.body = owner->gameObject().GetComponent<Rigidbody>();
        if (t.first < 0) t.first = newest_;
        RewindFrame& f = slot(t, newest_);
        const Transform& tr = owner->transform();
        f.position = tr.position();
        f.rotation = tr.rotation();
        if (Rigidbody* b = t.body.get()) {
            b->lastStepVelocities(f.velocity, f.angularVelocity);
        } else {
            f.velocity = f.angularVelocity = glm::vec3(0.f);
        }
        ++it;
    }
}

void RewindRecorder::pose(Track& t, const RewindFrame& f) {
    t.owner->transform().setPositionAndRotation(f.position, f.rotation);
}

void RewindRecorder::StartRewind() {
    if (rewinding_) return;
    rewinding_ = true;
    cursor_ = newest_;
    for (auto& [id, t] : tracks_) {
        // Bodies without a record, or tracked after this point, stay out of the rewind.
        t.held = t.owner && t.first >= 0;
        if (Rigidbody* b = t.body.get(); b && t.held) b->setPlayback(true);
    }
}

void RewindRecorder::playBack() {
    if (std::none_of(tracks_.begin(), tracks_.end(), [](const auto& e) { return e.second.held && e.second.owner; })) {
        rewinding_ = false;
        record();
        return;
    }
    // With newest_ 99 and count_ 50 the oldest entry is step 50; cursor_ never goes below it.
    const std::int64_t oldest = newest_ - count_ + 1;
    if (cursor_ <= oldest) return;  // the oldest entry holds until the rewind stops
    --cursor_;
    for (auto& [id, t] : tracks_)
        if (t.owner && t.held) pose(t, slot(t, clampTo(t, cursor_)));
}

void RewindRecorder::StopRewind() {
    if (!rewinding_) return;
    rewinding_ = false;
    // The events wait until the loop is over and the counters are settled, so a handler that
    // tracks a body or starts a rewind cannot upset the iteration. Each owner is checked again, as
    // an earlier handler may have removed it.
    std::vector<Ref<Rewindable>> restored;
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        Track& t = it->second;
        if (!t.owner) {
            it = tracks_.erase(it);
            continue;
        }
        if (t.held) {
            t.held = false;
            const RewindFrame f = slot(t, clampTo(t, cursor_));
            pose(t, f);
            if (Rigidbody* b = t.body.get()) {
                b->setPlayback(false);
                b->setVelocity(f.velocity);
                b->setAngularVelocity(f.angularVelocity);
            }
            // Its history now starts where the rewind left it.
            if (t.first > cursor_) {
                // A body first recorded at step 120 and rewound to 100 gets frame 120 copied into
                // the slot of step 100, so its first step never lies past newest_.
                t.first = cursor_;
                slot(t, cursor_) = f;
            }
            restored.push_back(t.owner);
        }
        ++it;
    }
    // The future that was rewound over is gone.
    count_ -= int(newest_ - cursor_);
    // Going from step 99 back to 80 drops 19 records: 50 held become 31, steps 50 to 80.
    newest_ = cursor_;
    for (const Ref<Rewindable>& r : restored)
        if (Rewindable* owner = r.get()) owner->onRewindStopped.Invoke();
}

} // namespace cl
