#include "platform/anim/Cutscene.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace cl {

namespace {
constexpr const char* kKindNames[] = {"event", "activate", "deactivate", "pose"};

std::int64_t stepUs(float seconds) {
    // A negative or non-finite time is due at once rather than never.
    if (!std::isfinite(seconds) || seconds <= 0.f) return 0;
    return Time::toUs(double(seconds));
}
} // namespace

const char* cutsceneStepKindName(CutsceneStepKind k) {
    const int i = int(k);
    return i >= 0 && i < 4 ? kKindNames[i] : "?";
}

std::string Codec<CutsceneStepKind>::decode(const Value& v, CutsceneStepKind& out, LoadContext&) {
    if (v.kind == Value::Kind::String)
        for (int i = 0; i < 4; ++i)
            if (v.s == kKindNames[i]) {
                out = CutsceneStepKind(i);
                return {};
            }
    return "a cutscene step kind is \"event\", \"activate\", \"deactivate\" or \"pose\", not " + v.toText();
}

Value Codec<CutsceneStepKind>::encode(CutsceneStepKind k) { return Value::text(cutsceneStepKindName(k)); }

void CutsceneStep::bind(Binder<CutsceneStep>& b) {
    b.field("time", &CutsceneStep::time)
        .field("kind", &CutsceneStep::kind)
        .field("target", &CutsceneStep::target)
        .field("position", &CutsceneStep::position)
        .field("rotation", &CutsceneStep::rotation)
        .field("onStep", &CutsceneStep::onStep);
}

void Cutscene::bind(Binder<Cutscene>& b) {
    b.field("steps", &Cutscene::steps).field("duration", &Cutscene::duration).field("onFinished", &Cutscene::onFinished);
    b.op("Play", &Cutscene::Play).op("Stop", &Cutscene::Stop);
}

std::int64_t Cutscene::endUs() const {
    std::int64_t end = stepUs(duration);
    for (const CutsceneStep& s : steps) end = std::max(end, stepUs(s.time));
    return end;
}

float Cutscene::elapsed() const {
    return playing_ ? float(double(engine().time().timeUs - startUs_) * 1e-6) : 0.f;
}

void Cutscene::Play() {
    ++generation_;
    playing_ = true;
    startUs_ = engine().time().timeUs;
    order_.resize(steps.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(),
                     [this](size_t a, size_t b) { return stepUs(steps[a].time) < stepUs(steps[b].time); });
    next_ = 0;
    runDue();
}

void Cutscene::Stop() {
    ++generation_;
    playing_ = false;
}

void Cutscene::OnDisable() { Stop(); }

void Cutscene::Update() {
    if (playing_) runDue();
}

void Cutscene::runDue() {
    const std::uint64_t run = generation_;
    const std::int64_t now = engine().time().timeUs - startUs_;
    while (next_ < order_.size() && order_[next_] < steps.size() && stepUs(steps[order_[next_]].time) <= now) {
        const size_t index = order_[next_++];
        CutsceneStep& s = steps[index];
        GameObject* target = s.target.get();
        if (s.kind != CutsceneStepKind::Event && !target) {
            engine().log().line("Cutscene '" + gameObject().name() + "': step " + std::to_string(index) + " (" +
                                cutsceneStepKindName(s.kind) + ") has no target; skipped");
        } else {
            switch (s.kind) {
            case CutsceneStepKind::Event: s.onStep.Invoke(); break;
            case CutsceneStepKind::Activate: target->SetActive(true); break;
            case CutsceneStepKind::Deactivate: target->SetActive(false); break;
            case CutsceneStepKind::Pose: target->transform().setPositionAndRotation(s.position, s.rotation); break;
            }
        }
        if (generation_ != run) return;  // the step stopped or restarted us
    }
    if (next_ >= order_.size() && now >= endUs()) {
        playing_ = false;
        ++generation_;
        onFinished.Invoke();
    }
}


} // namespace cl
