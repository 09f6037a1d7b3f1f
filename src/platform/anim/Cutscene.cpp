/*
 * Runs authored steps in time order on a clock taken from game time, less the time spent in waits.
 * Play sorts step indices and calls runDue, which Update calls again while the cutscene plays: it
 * lets go of a wait that is met, runs the due steps, advances the moves and, past endUs, ends the
 * run and raises onFinished. Steps can call back into Play or Stop, so generation_ tells a loop
 * whether the run it began with is still the current one.
 */
#include "platform/anim/Cutscene.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/FlyThrough.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace cl {

namespace {
// Indexed by the enum's value in both directions, so the order must match CutsceneStepKind: "pose"
// stands at 3 and decodes to Pose.
constexpr const char* kKindNames[] = {"event", "activate", "deactivate", "pose", "camera", "move", "animate", "wait"};
constexpr int kKinds = int(std::size(kKindNames));
constexpr const char* kWaitNames[] = {"animation", "call"};

std::int64_t stepUs(float seconds) {
    // A negative or non-finite time is due at once rather than never.
    if (!std::isfinite(seconds) || seconds <= 0.f) return 0;
    return Time::toUs(double(seconds));
}

// Joins names for an error text: two give "animation" or "call", and a longer list has commas up
// to an "or" before the last.
std::string quotedList(const char* const* names, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += std::string(i == 0 ? "" : i + 1 == n ? " or " : ", ") + "\"" + names[i] + "\"";
    return out;
}
} // namespace

const char* cutsceneStepKindName(CutsceneStepKind k) {
    const int i = int(k);
    // A value outside the table gives "?" instead of a read past its end.
    return i >= 0 && i < kKinds ? kKindNames[i] : "?";
}

// An empty result means success; on an error `out` keeps the value it had.
std::string Codec<CutsceneStepKind>::decode(const Value& v, CutsceneStepKind& out, LoadContext&) {
    if (v.kind == Value::Kind::String)
        for (int i = 0; i < kKinds; ++i)
            if (v.s == kKindNames[i]) {
                out = CutsceneStepKind(i);
                return {};
            }
    return "a cutscene step kind is " + quotedList(kKindNames, kKinds) + ", not " + v.toText();
}

Value Codec<CutsceneStepKind>::encode(CutsceneStepKind k) { return Value::text(cutsceneStepKindName(k)); }

std::string Codec<CutsceneWait>::decode(const Value& v, CutsceneWait& out, LoadContext&) {
    if (v.kind == Value::Kind::String)
        for (int i = 0; i < 2; ++i)
            if (v.s == kWaitNames[i]) {
                out = CutsceneWait(i);
                return {};
            }
    return "a cutscene wait is for " + quotedList(kWaitNames, 2) + ", not " + v.toText();
}

Value Codec<CutsceneWait>::encode(CutsceneWait w) { return Value::text(kWaitNames[int(w) == 1 ? 1 : 0]); }

void CutscenePose::bind(Binder<CutscenePose>& b) {
    b.field("position", &CutscenePose::position).field("rotation", &CutscenePose::rotation);
}

void CutsceneStep::bind(Binder<CutsceneStep>& b) {
    b.field("time", &CutsceneStep::time)
        .field("kind", &CutsceneStep::kind)
        .field("target", &CutsceneStep::target)
        .field("targetTag", &CutsceneStep::targetTag)
        .field("position", &CutsceneStep::position)
        .field("rotation", &CutsceneStep::rotation)
        .field("path", &CutsceneStep::path)
        .field("duration", &CutsceneStep::duration)
        .field("clip", &CutsceneStep::clip)
        .field("until", &CutsceneStep::until)
        .field("onStep", &CutsceneStep::onStep);
}

void Cutscene::bind(Binder<Cutscene>& b) {
    b.field("steps", &Cutscene::steps).field("duration", &Cutscene::duration).field("onFinished", &Cutscene::onFinished);
    b.op("Play", &Cutscene::Play).op("Stop", &Cutscene::Stop).op("Continue", &Cutscene::Continue);
}

// Worked out from the steps as they are now. With a duration of 2 s and a move at 3 s lasting 4 s
// the end is 7 s. A wait's duration is not added, because the clock stands still while it holds.
std::int64_t Cutscene::endUs() const {
    std::int64_t end = stepUs(duration);
    for (const CutsceneStep& s : steps) {
        end = std::max(end, stepUs(s.time));
        if (s.kind == CutsceneStepKind::Move) end = std::max(end, stepUs(s.time) + stepUs(s.duration));
    }
    return end;
}

std::int64_t Cutscene::clockUs() const {
    // A wait holds the clock where it was when the wait was reached.
    return (holding_ >= 0 ? holdFromUs_ : engine().time().timeUs) - startUs_ - heldUs_;
}

float Cutscene::elapsed() const { return playing_ ? float(double(clockUs()) * 1e-6) : 0.f; }

void Cutscene::Play() {
    // The old run ends first, so its cameras are put back before a step of the new run records how
    // it found them.
    if (playing_) end();
    ++generation_;
    playing_ = true;
    startUs_ = engine().time().timeUs;
    heldUs_ = 0;
    holding_ = -1;
    continues_ = 0;
    moves_.clear();
    order_.resize(steps.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // Compared through stepUs and not as raw floats: a NaN time would break the ordering the sort
    // relies on, while here it counts as 0 and keeps its authored place among the steps due at
    // once.
    std::stable_sort(order_.begin(), order_.end(),
                     [this](size_t a, size_t b) { return stepUs(steps[a].time) < stepUs(steps[b].time); });
    next_ = 0;
    runDue();
}

void Cutscene::Stop() {
    // A step may have called Stop from inside runDue; the changed number makes that loop return
    // without running further steps.
    ++generation_;
    if (playing_) end();
}

// What a run leaves behind when it ends: its cameras put back; moves stay where they are.
void Cutscene::end() {
    playing_ = false;
    holding_ = -1;
    moves_.clear();
    cutBack();
}

void Cutscene::Continue() {
    // Counted before runDue looks, so a wait for a call is let go within this call. If the wait in
    // hand is for an animation, the count is kept for a later wait. Calls made while nothing plays
    // are dropped.
    if (playing_) ++continues_;
    if (holding_ >= 0) runDue();
}

void Cutscene::OnDisable() { Stop(); }

void Cutscene::Update() {
    if (playing_) runDue();
}

bool Cutscene::waitMet(const CutsceneStep& s) const {
    const std::int64_t limit = stepUs(s.duration);
    // The limit is measured in game time, since the cutscene's own clock does not move during a
    // wait. It comes first, so it can release either kind of wait; a duration of 0 sets no limit.
    if (limit > 0 && engine().time().timeUs - holdFromUs_ >= limit) return true;
    if (s.until == CutsceneWait::Call) return continues_ > 0;
    const GameObject* t = waitFor_.get();
    const Animation* a = t ? t->GetComponent<Animation>() : nullptr;
    // Another clip in its place counts as the one waited for having ended.
    return !a || (!s.clip.empty() && a->current() != s.clip) || a->ended();
}

void Cutscene::runDue() {
    const std::uint64_t generation = generation_;
    for (;;) {
        if (holding_ >= 0) {
            const CutsceneStep& w = steps[size_t(holding_)];
            if (!waitMet(w)) break;
            // Uses up one call. A wait released by its limit with no call pending leaves the count
            // at 0.
            if (w.until == CutsceneWait::Call && continues_ > 0) --continues_;
            // The clock goes on from where it stood: the time held does not count.
            heldUs_ += engine().time().timeUs - holdFromUs_;
            holding_ = -1;
        }
        const std::int64_t now = clockUs();
        // order_ dates from Play, so the index is checked against the steps as they are now before
        // it is used.
        if (next_ >= order_.size() || order_[next_] >= steps.size() || stepUs(steps[order_[next_]].time) > now) break;
        // Moved on before the step runs: a step that calls Play sets next_ for the new run, and
        // nothing here may change it afterwards.
        const size_t index = order_[next_++];
        CutsceneStep& s = steps[index];
        GameObject* target = s.target.get();
        if (!target && !s.targetTag.empty()) target = engine().FindWithTag(s.targetTag);
        // A camera step goes ahead without a target because that means cutting back, and this
        // includes a tag that finds no object. A wait for an animation without one is skipped, so
        // it does not hold the clock.
        const bool needsTarget = s.kind != CutsceneStepKind::Event && s.kind != CutsceneStepKind::Camera &&
                                 !(s.kind == CutsceneStepKind::Wait && s.until == CutsceneWait::Call);
        if (needsTarget && !target) {
            engine().log().line("Cutscene '" + gameObject().name() + "': step " + std::to_string(index) + " (" +
                                cutsceneStepKindName(s.kind) + ") has no target" +
                                (s.targetTag.empty() ? "" : " tagged '" + s.targetTag + "'") + "; skipped");
        } else {
            run(index, target);
        }
        if (generation_ != generation) return;  // the step stopped or restarted us
    }
    // Comes after the steps, so a move begun in this pass is already placed by it. During a wait
    // the clock gives the same time again and the moves stay put.
    moveAll();
    if (holding_ < 0 && next_ >= order_.size() && clockUs() >= endUs()) {
        // Ended before onFinished is raised, so a listener finds the cutscene not playing and may
        // call Play. Moves that finish at this time were set on their last pose by moveAll just
        // above.
        end();
        ++generation_;
        onFinished.Invoke();
    }
}

void Cutscene::run(size_t index, GameObject* target) {
    CutsceneStep& s = steps[index];
    switch (s.kind) {
    case CutsceneStepKind::Event: s.onStep.Invoke(); break;
    case CutsceneStepKind::Activate: target->SetActive(true); break;
    case CutsceneStepKind::Deactivate: target->SetActive(false); break;
    case CutsceneStepKind::Pose: target->transform().setPositionAndRotation(s.position, s.rotation); break;
    case CutsceneStepKind::Camera: {
        // The earlier cut is undone before this camera's state is recorded, so what gets stored is
        // the state from before any cut.
        cutBack();
        if (!target) break;
        Camera* cam = target->GetComponent<Camera>();
        if (!cam) {
            engine().log().line("Cutscene '" + gameObject().name() + "': step " + std::to_string(index) + " (camera): " +
                                target->name() + " has no Camera; skipped");
            break;
        }
        shown_.push_back({target, target->activeSelf(), cam->enabled()});
        target->SetActive(true);
        cam->setEnabled(true);
        break;
    }
    case CutsceneStepKind::Move: {
        // The move starts at its authored time, not at the frame that noticed it: one due at 2 s
        // and found at 2.016 s is already 0.016 s under way. The current pose becomes the first
        // point.
        Move m{target, stepUs(s.time), stepUs(s.duration), {}};
        m.points.push_back({target->transform().position(), target->transform().rotation()});
        m.points.insert(m.points.end(), s.path.begin(), s.path.end());
        // One move at a time per target: a later one takes over from where the first has got to.
        std::erase_if(moves_, [&](const Move& o) { return o.target.get() == target; });
        moves_.push_back(std::move(m));
        break;
    }
    case CutsceneStepKind::Animate:
        // An object with both components has only its Animation played.
        if (Animation* a = target->GetComponent<Animation>())
            a->Play(s.clip);
        else if (Animator* states = target->GetComponent<Animator>())
            states->SetState(s.clip);
        else
            engine().log().line("Cutscene '" + gameObject().name() + "': step " + std::to_string(index) + " (animate): " +
                                target->name() + " has no Animation or Animator; skipped");
        break;
    case CutsceneStepKind::Wait:
        waitFor_ = target;
        // runDue tests the wait on the next turn of its loop, so one that is already met lets go
        // in the same pass with no time held.
        holding_ = long(index);
        holdFromUs_ = engine().time().timeUs;
        break;
    }
}

void Cutscene::moveAll() {
    const std::int64_t now = clockUs();
    for (auto it = moves_.begin(); it != moves_.end();) {
        GameObject* t = it->target.get();
        if (!t) {
            it = moves_.erase(it);
            continue;
        }
        // A move of zero length is complete at once and goes straight to its last pose.
        const double u = it->lengthUs > 0 ? std::min(1.0, double(now - it->startUs) / double(it->lengthUs)) : 1.0;
        const std::vector<CutscenePose>& p = it->points;
        glm::vec3 position = p.back().position;
        glm::quat rotation = p.back().rotation;
        if (u < 1.0 && p.size() > 1) {
            // Eased, so the glide starts and stops gently; the poses share the time evenly.
            const double along = u * u * (3.0 - 2.0 * u) * double(p.size() - 1);
            // Capped so that i + 1 is still a point if rounding takes `along` up to the last one.
            const size_t i = std::min(size_t(along), p.size() - 2);
            const float f = float(along - double(i));
            // The first and last stretches lack an outer neighbour, so their own end point stands
            // in for it.
            position = curvePoint(p[i > 0 ? i - 1 : i].position, p[i].position, p[i + 1].position,
                                  p[i + 2 < p.size() ? i + 2 : i + 1].position, f);
            rotation = glm::slerp(p[i].rotation, p[i + 1].rotation, f);
        }
        t->transform().setPositionAndRotation(position, rotation);
        it = u >= 1.0 ? moves_.erase(it) : it + 1;
    }
}

void Cutscene::cutBack() {
    // Latest first, so an object shown twice ends as it was before the first.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if (GameObject* o = it->object.get()) {
            if (Camera* cam = o->GetComponent<Camera>()) cam->setEnabled(it->wasEnabled);
            o->SetActive(it->wasActive);
        }
    shown_.clear();
}

} // namespace cl
