/*
 * Drives bound objects from tracks of timed clips, with each track's behaviour supplied by a type
 * looked up by name. Play builds a graph of one mixer per known track and one playable per clip.
 * Every evaluation has inputsAt turn the current time into weights and local times, which the
 * mixer blends and writes to the bound object. Stop tears the graph down, which is when the audio
 * mixer gives back its source. Loading runs a type's checkClip over the clip data, so
 * CreatePlayable can read it without reporting errors.
 */
#include "platform/anim/Timeline.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace cl {

// ---- authored data ----------------------------------------------------------------------------

std::string Codec<TimelineExtrapolation>::decode(const Value& v, TimelineExtrapolation& out, LoadContext&) {
    // The comma sets `out` and then returns the empty result that means success.
    if (v.kind == Value::Kind::String && v.s == "none") return out = TimelineExtrapolation::None, std::string();
    if (v.kind == Value::Kind::String && v.s == "hold") return out = TimelineExtrapolation::Hold, std::string();
    return "an extrapolation is \"none\" or \"hold\", not " + v.toText();
}

Value Codec<TimelineExtrapolation>::encode(TimelineExtrapolation e) {
    return Value::text(e == TimelineExtrapolation::Hold ? "hold" : "none");
}

std::string Codec<ClipData>::decode(const Value& v, ClipData& out, LoadContext&) {
    if (v.kind != Value::Kind::Object) return std::string("clip data is an object, not ") + Value::kindName(v.kind);
    // Kept as raw data, because its fields depend on the track's type;
    // Codec<TimelineTrack>::decode has that type check them.
    out.value = v;
    return {};
}

void TimelineClip::bind(Binder<TimelineClip>& b) {
    b.field("start", &TimelineClip::start)
        .field("duration", &TimelineClip::duration)
        .field("easeIn", &TimelineClip::easeIn)
        .field("easeOut", &TimelineClip::easeOut)
        .field("preExtrapolation", &TimelineClip::preExtrapolation)
        .field("postExtrapolation", &TimelineClip::postExtrapolation)
        .field("data", &TimelineClip::data);
}

void TimelineTrack::bind(Binder<TimelineTrack>& b) {
    b.field("type", &TimelineTrack::type)
        .field("bound", &TimelineTrack::bound)
        .field("muted", &TimelineTrack::muted)
        .field("clips", &TimelineTrack::clips);
}

std::string Codec<TimelineTrack>::decode(const Value& v, TimelineTrack& out, LoadContext& ctx) {
    if (v.kind != Value::Kind::Object) return std::string("expected an object, got ") + Value::kindName(v.kind);
    const TypeInfo& info = recordInfo<TimelineTrack>();
    for (const auto& [k, fv] : v.members) {
        const FieldInfo* f = info.field(k);
        if (!f) return "unknown field '" + k + "'";
        std::string err = f->set(&out, fv, ctx);
        if (!err.empty()) return "field '" + k + "': " + err;
    }
    // Looked up after all the fields are set, so "type" may be written after "clips". A type has
    // to be registered before a track that names it is loaded.
    const TimelineTrackType* type = findTimelineTrackType(out.type);
    if (!type) return "unknown track type '" + out.type + "'";
    for (size_t n = 0; n < out.clips.size(); ++n) {
        const TimelineClip& c = out.clips[n];
        // The duration test is negated so that NaN is refused along with zero and negative values.
        if (!(c.duration > 0.f) || !std::isfinite(c.start) || c.easeIn < 0.f || c.easeOut < 0.f)
            return "clip " + std::to_string(n) + ": a clip needs a finite start, a duration above 0 and eases of 0 or more";
        std::string err = type->checkClip(c.data.value);
        if (!err.empty()) return "clip " + std::to_string(n) + " of a '" + out.type + "' track: " + err;
    }
    return {};
}

Value Codec<TimelineTrack>::encode(const TimelineTrack& t) {
    Value v = Value::object();
    // Goes through the bound fields, as copy does below, so a field added in bind is written and
    // copied without a change here.
    for (const auto& f : recordInfo<TimelineTrack>().fields) v.set(f.name, f.get(&t));
    return v;
}

void Codec<TimelineTrack>::copy(const TimelineTrack& s, TimelineTrack& d, const Remap& m) {
    for (const auto& f : recordInfo<TimelineTrack>().fields) f.copy(&s, &d, m);
}

// ---- built-in track types ---------------------------------------------------------------------

namespace {

// Active while the timeline is inside one of the track's clips.
class ActivationType final : public TimelineTrackType {
    class Mixer final : public TimelineMixer {
    public:
        void ProcessFrame(const TimelineFrameInfo&, GameObject* bound, const std::vector<TimelineInput>& in) override {
            if (!bound) return;
            bool on = false;
            // A clip held by extrapolation arrives as playing with weight 1, so it keeps the
            // object active outside its own extent. At the first instant of an ease-in the weight
            // is still 0 and the clip does not count yet.
            for (const TimelineInput& i : in) on = on || (i.valid && i.playing && i.weight > 0.f);
            // Set only on a change, so the object is not told to activate again on every frame.
            if (bound->activeSelf() != on) bound->SetActive(on);
        }
    };

public:
    std::unique_ptr<TimelinePlayable> CreatePlayable(Timeline&, GameObject&, const TimelineClip&) const override {
        // The clips of this track carry no data, so the base playable is enough.
        return std::make_unique<TimelinePlayable>();
    }
    std::unique_ptr<TimelineMixer> CreateTrackMixer(Timeline&, GameObject*, int) const override {
        return std::make_unique<Mixer>();
    }
};

// Keyed offsets from the bound object's local pose when the timeline first drove it, in its
// parent's axes (a camera swung about the up axis keeps the horizon level), blended by the
// clips' weights. "easing": "linear" (default) or "easeInOut" (the clip's own time runs slow at
// both ends).
class TransformType final : public TimelineTrackType {
    struct Clip final : TimelinePlayable {
        std::vector<AnimationKey> keys;
        bool smooth = false;
        // The clip's length on the timeline, which easing needs and the clip's data does not hold.
        float duration = 1.f;
    };
    class Mixer final : public TimelineMixer {
    public:
        explicit Mixer(Timeline& graph) : graph_(graph) {}
        void ProcessFrame(const TimelineFrameInfo&, GameObject* bound, const std::vector<TimelineInput>& in) override {
            if (!bound) return;
            Transform& t = bound->transform();
            // Taken the first time this object is asked for and given back after that, so the
            // offsets are added to the original pose and not to the result of the last frame.
            const Timeline::RestPose rest = graph_.restPoseOf(*bound);
            glm::vec3 pos(0.f);
            glm::quat rot(1.f, 0.f, 0.f, 0.f);
            for (const TimelineInput& i : in) {
                const auto* c = dynamic_cast<const Clip*>(i.playable);
                if (!i.valid || !i.playing || i.weight <= 0.f || !c) continue;
                float u = float(i.localTime);
                if (c->smooth && c->duration > 0.f) {
                    const float x = std::clamp(u / c->duration, 0.f, 1.f);
                    // For a 2 s clip at 0.5 s, x is 0.25 and the eased time is 2 * 0.15625 =
                    // 0.3125 s; at the middle and both ends it equals the real time.
                    u = c->duration * x * x * (3.f - 2.f * x);
                }
                glm::vec3 p;
                glm::quat q;
                // Not looped, so a time past the last key stays on that key.
                sampleKeys(c->keys, false, u, p, q);
                // Two clips at weight 0.5 with offsets of 2 m and 4 m add up to 3 m. A single clip
                // at 0.25 moves a quarter of its offset, which is how easing fades it in from the
                // rest pose.
                pos += p * i.weight;
                // The turn is scaled by going only `weight` of the way from no rotation to q.
                // Multiplied on the left, a later clip in the list turns on top of the earlier
                // ones.
                rot = glm::slerp(glm::quat(1.f, 0.f, 0.f, 0.f), q, i.weight) * rot;
            }
            t.setLocalPosition(rest.position + pos);
            // The offset stands to the left of the rest rotation, so it acts in the parent's axes.
            // With no clip playing both offsets are zero and the object returns to its rest pose.
            t.setLocalRotation(rot * rest.rotation);
        }

    private:
        Timeline& graph_;
    };

    // Shared by checkClip and CreatePlayable, so the data accepted at load is read by the same
    // rules when the graph is built. Both fields are optional: no keys leaves the list empty and
    // no easing means linear.
    static std::string read(const Value& data, Clip& out) {
        LoadContext none;
        if (const Value* k = data.find("keys")) {
            std::string err = Codec<std::vector<AnimationKey>>::decode(*k, out.keys, none);
            if (!err.empty()) return "keys: " + err;
        }
        if (const Value* e = data.find("easing")) {
            if (e->kind != Value::Kind::String || (e->s != "linear" && e->s != "easeInOut"))
                return "easing is \"linear\" or \"easeInOut\", not " + e->toText();
            out.smooth = e->s == "easeInOut";
        }
        return {};
    }

public:
    std::string checkClip(const Value& data) const override {
        Clip c;
        return read(data, c);
    }
    std::unique_ptr<TimelinePlayable> CreatePlayable(Timeline&, GameObject&, const TimelineClip& clip) const override {
        auto c = std::make_unique<Clip>();
        // The error is not looked at, since a clip that was loaded has already passed this
        // function in checkClip.
        read(clip.data.value, *c);
        c->duration = clip.duration;
        return c;
    }
    std::unique_ptr<TimelineMixer> CreateTrackMixer(Timeline& graph, GameObject*, int) const override {
        return std::make_unique<Mixer>(graph);
    }
};

// Puts the bound object's Animator in the "state" of the clip of greatest weight.
class AnimatorType final : public TimelineTrackType {
    struct Clip final : TimelinePlayable {
        std::string state;
    };
    class Mixer final : public TimelineMixer {
    public:
        void ProcessFrame(const TimelineFrameInfo&, GameObject* bound, const std::vector<TimelineInput>& in) override {
            Animator* a = bound ? bound->GetComponent<Animator>() : nullptr;
            if (!a) return;
            const Clip* best = nullptr;
            float w = 0.f;
            for (const TimelineInput& i : in)
                if (i.valid && i.playing && i.weight > w)
                    if (const auto* c = dynamic_cast<const Clip*>(i.playable)) best = c, w = i.weight;
            // Between clips there is no best one and the Animator stays in the state it was last
            // given.
            if (best && a->state != best->state) a->SetState(best->state);
        }
    };

public:
    std::string checkClip(const Value& data) const override {
        const Value* s = data.find("state");
        return s && s->kind == Value::Kind::String ? std::string() : "an animator clip names its \"state\"";
    }
    std::unique_ptr<TimelinePlayable> CreatePlayable(Timeline&, GameObject&, const TimelineClip& clip) const override {
        auto c = std::make_unique<Clip>();
        if (const Value* s = clip.data.value.find("state")) c->state = s->s;
        return c;
    }
    std::unique_ptr<TimelineMixer> CreateTrackMixer(Timeline&, GameObject*, int) const override {
        return std::make_unique<Mixer>();
    }
};

// Sounds the bound object's AudioSource while a clip plays, at the source's volume times the
// clip's weight and its "volume" (default 1); the source's own volume comes back afterwards.
class AudioType final : public TimelineTrackType {
    struct Clip final : TimelinePlayable {
        float volume = 1.f;
    };
    class Mixer final : public TimelineMixer {
    public:
        void ProcessFrame(const TimelineFrameInfo&, GameObject* bound, const std::vector<TimelineInput>& in) override {
            AudioSource* s = bound ? bound->GetComponent<AudioSource>() : nullptr;
            if (!s) return;
            float level = 0.f;
            bool any = false;
            // Levels add up over a crossfade: weights of 0.5 with volumes 1 and 0.6 give 0.8.
            for (const TimelineInput& i : in)
                if (i.valid && i.playing && i.weight > 0.f)
                    if (const auto* c = dynamic_cast<const Clip*>(i.playable)) level += i.weight * c->volume, any = true;
            if (any) {
                // An empty source_ means the sound is not running yet. The volume must be read
                // before the first write below, or a faded value would be taken for the source's
                // own. Clips that overlap or touch share one Play, while a gap between clips ends
                // in release and the next clip starts the sound again.
                if (!source_) {
                    source_ = s;
                    restVolume_ = s->volume;
                    s->Play();
                }
                // Capped at 1, so overlapping clips do not take the source above its own volume.
                s->volume = restVolume_ * std::min(level, 1.f);
            } else {
                release();
            }
        }
        void OnGraphStop(GameObject*) override { release(); }

    private:
        // Works on the source it started, not on the one bound now, so a changed binding still
        // gets the first source stopped and restored. With source_ empty it does nothing, which
        // makes it fit to call on every frame outside the clips.
        void release() {
            if (AudioSource* s = source_.get()) {
                s->Stop();
                s->volume = restVolume_;
            }
            source_ = nullptr;
        }
        Ref<AudioSource> source_;
        float restVolume_ = 1.f;
    };

public:
    std::string checkClip(const Value& data) const override {
        const Value* v = data.find("volume");
        return !v || v->isNumber() ? std::string() : "an audio clip's \"volume\" is a number";
    }
    std::unique_ptr<TimelinePlayable> CreatePlayable(Timeline&, GameObject&, const TimelineClip& clip) const override {
        auto c = std::make_unique<Clip>();
        if (const Value* v = clip.data.value.find("volume")) c->volume = float(v->asDouble());
        return c;
    }
    std::unique_ptr<TimelineMixer> CreateTrackMixer(Timeline&, GameObject*, int) const override {
        return std::make_unique<Mixer>();
    }
};

std::map<std::string, std::shared_ptr<const TimelineTrackType>, std::less<>>& trackTypes() {
    // Built on the first call, so a type can be registered during static initialisation without
    // depending on the order of source files. std::less<> lets find take a string_view without
    // making a string of it.
    static std::map<std::string, std::shared_ptr<const TimelineTrackType>, std::less<>> types = [] {
        std::map<std::string, std::shared_ptr<const TimelineTrackType>, std::less<>> m;
        m["activation"] = std::make_shared<ActivationType>();
        m["transform"] = std::make_shared<TransformType>();
        m["animator"] = std::make_shared<AnimatorType>();
        m["audio"] = std::make_shared<AudioType>();
        return m;
    }();
    return types;
}

} // namespace

void registerTimelineTrackType(std::string name, std::shared_ptr<const TimelineTrackType> type) {
    // A name already in use gets the new type in place of the old, and this includes the built-in
    // names.
    trackTypes()[std::move(name)] = std::move(type);
}

const TimelineTrackType* findTimelineTrackType(std::string_view name) {
    auto& m = trackTypes();
    auto it = m.find(name);
    // The map owns the type; the pointer holds until the same name is registered again.
    return it == m.end() ? nullptr : it->second.get();
}

// ---- the player -------------------------------------------------------------------------------

void Timeline::bind(Binder<Timeline>& b) {
    b.field("tracks", &Timeline::tracks)
        .field("length", &Timeline::length)
        .field("playOnAwake", &Timeline::playOnAwake)
        .field("loop", &Timeline::loop);
    b.op("Play", &Timeline::Play)
        .op("Stop", &Timeline::Stop)
        .op("Pause", &Timeline::Pause)
        .op("Resume", &Timeline::Resume)
        .op("Evaluate", &Timeline::Evaluate)
        .op("SetTime", &Timeline::SetTime);
}

double Timeline::duration() const {
    // A set length wins over the clips: at 5 s, a clip that ends at 8 s is cut off at 5. With no
    // length and no clips the result is 0.
    if (length > 0.f) return length;
    double end = 0.;
    for (const TimelineTrack& t : tracks)
        for (const TimelineClip& c : t.clips) end = std::max(end, c.end());
    return end;
}

void Timeline::setTime(double seconds) {
    // Negative and non-finite times become 0. Only the clock moves here; the objects follow at the
    // next evaluate.
    timeUs_ = std::isfinite(seconds) && seconds > 0. ? Time::toUs(seconds) : 0;
}

// Gives one input per clip, in the order of the track's clips, so evaluate can pair them with the
// playables by index. The first pass handles clips that contain t, and the second fills in held
// clips once it is known that no clip contains it.
std::vector<TimelineInput> Timeline::inputsAt(size_t track, double t) const {
    std::vector<TimelineInput> out;
    if (track >= tracks.size()) return out;
    const std::vector<TimelineClip>& clips = tracks[track].clips;
    out.resize(clips.size());
    bool anyInside = false;
    for (size_t i = 0; i < clips.size(); ++i) {
        const TimelineClip& c = clips[i];
        // The end is excluded, so where one clip ends and the next starts only the later one
        // plays.
        if (t < c.start || t >= c.end()) continue;
        // Overlapping clips blend over their overlap.
        double easeIn = c.easeIn, easeOut = c.easeOut;
        for (size_t j = 0; j < clips.size(); ++j) {
            if (j == i) continue;
            const TimelineClip& o = clips[j];
            // With A from 0 to 4 s and B from 3 to 6 s, B's ease-in and A's ease-out both become
            // at least 1 s, and at 3.5 s each has weight 0.5. Both tests are strict, so clips with
            // the same start do not fade each other.
            if (o.start < c.start && o.end() > c.start) easeIn = std::max(easeIn, std::min(o.end(), c.end()) - c.start);
            if (o.start > c.start && o.start < c.end()) easeOut = std::max(easeOut, c.end() - o.start);
        }
        const double local = t - c.start;
        double w = 1.;
        if (easeIn > 0. && local < easeIn) w = local / easeIn;
        // Where the two eases of a short clip meet, the lower weight applies: 1 s long with eases
        // of 0.8 s, it peaks at 0.625 in the middle.
        if (easeOut > 0. && c.end() - t < easeOut) w = std::min(w, (c.end() - t) / easeOut);
        out[i].playing = true;
        out[i].weight = float(w);
        out[i].localTime = local;
        anyInside = true;
    }
    for (size_t i = 0; i < clips.size(); ++i) {
        const TimelineClip& c = clips[i];
        out[i].valid = true;
        if (anyInside || out[i].playing) continue;
        // Held only where no clip of the track is inside its extent.
        if (t < c.start && c.preExtrapolation == TimelineExtrapolation::Hold) out[i] = {true, true, 1.f, 0., nullptr};
        // Held at full weight on its last moment, with no ease applied. The null playable is
        // filled in by evaluate.
        if (t >= c.end() && c.postExtrapolation == TimelineExtrapolation::Hold)
            out[i] = {true, true, 1.f, double(c.duration), nullptr};
    }
    return out;
}

const Timeline::RestPose& Timeline::restPoseOf(GameObject& o) {
    for (auto& [obj, pose] : rest_)
        if (obj.get() == &o) return pose;
    // This has to happen before a mixer first writes to the object. teardown keeps the entries, so
    // a second Play measures its offsets from the same pose as the first.
    rest_.push_back({&o, RestPose{o.transform().localPosition(), o.transform().localRotation()}});
    return rest_.back().second;
}

void Timeline::build() {
    // Stops the mixers of an earlier graph first, so that a sound they started does not play on
    // without an owner.
    teardown();
    // A track of unknown type keeps its place with no mixer, so that graph_[n] belongs to
    // tracks[n] throughout; evaluate passes over it.
    graph_.resize(tracks.size());
    for (size_t n = 0; n < tracks.size(); ++n) {
        const TimelineTrack& t = tracks[n];
        const TimelineTrackType* type = findTimelineTrackType(t.type);
        if (!type) {
            engine().log().line("Timeline '" + gameObject().name() + "': unknown track type '" + t.type + "'; track skipped");
            continue;
        }
        for (const TimelineClip& c : t.clips) graph_[n].playables.push_back(type->CreatePlayable(*this, gameObject(), c));
        graph_[n].mixer = type->CreateTrackMixer(*this, t.bound.get(), int(t.clips.size()));
    }
}

void Timeline::teardown() {
    for (size_t n = 0; n < graph_.size(); ++n)
        if (graph_[n].mixer) graph_[n].mixer->OnGraphStop(n < tracks.size() ? tracks[n].bound.get() : nullptr);
    graph_.clear();
}

void Timeline::evaluate(float dt) {
    // Builds for an Evaluate without a Play before it, and again when the number of tracks has
    // changed.
    if (graph_.size() != tracks.size()) build();
    const TimelineFrameInfo info{time(), dt, playing_};
    for (size_t n = 0; n < tracks.size(); ++n) {
        Built& g = graph_[n];
        // A muted track's mixer is not called at all, so its object stays as the mixer last left
        // it.
        if (tracks[n].muted || !g.mixer) continue;
        std::vector<TimelineInput> in = inputsAt(n, info.time);
        // Bounded by both lists, since clips may have been added after build. A clip beyond the
        // playables keeps a null pointer, which the mixers that need clip data skip after their
        // dynamic_cast.
        for (size_t i = 0; i < in.size() && i < g.playables.size(); ++i) in[i].playable = g.playables[i].get();
        g.mixer->ProcessFrame(info, tracks[n].bound.get(), in);
    }
}

void Timeline::Play() {
    build();
    playing_ = true;
    paused_ = false;
    timeUs_ = 0;
    lastFrameUs_ = engine().time().timeUs;
    // Shows the state at time 0 straight away, before the first Update.
    evaluate(0.f);
}

void Timeline::Stop() {
    playing_ = false;
    paused_ = false;
    teardown();
}

// Pausing a timeline that is not playing leaves it unpaused, so a later Resume has no effect.
void Timeline::Pause() { paused_ = playing_; }

void Timeline::Resume() {
    if (!paused_) return;
    paused_ = false;
    // Without this the next Update would count the whole pause as one step: paused at 10 s and
    // resumed at 25 s, it would jump 15 s ahead.
    lastFrameUs_ = engine().time().timeUs;
}

void Timeline::Evaluate() { evaluate(0.f); }

void Timeline::Start() {
    if (playOnAwake) Play();
}

void Timeline::OnDisable() {
    if (playing_) Stop();
}

void Timeline::Update() {
    if (!playing_ || paused_) return;
    const std::int64_t now = engine().time().timeUs;
    std::int64_t step = now - lastFrameUs_;
    lastFrameUs_ = now;
    timeUs_ += step;
    const std::int64_t endUs = Time::toUs(duration());
    if (timeUs_ >= endUs) {
        // The check on endUs keeps an empty timeline from dividing by zero; it goes to the other
        // branch and stops.
        if (loop && endUs > 0) {
            // Keeps the part beyond the end, so a 2 s loop that reaches 2.01 s goes on from 0.01 s
            // and stays in time, even if one step covers several rounds.
            timeUs_ %= endUs;
        } else {
            // Set to the end exactly, so the last frame does not depend on how far the step
            // overshot. It is evaluated before Stop, which destroys the mixers.
            timeUs_ = endUs;
            evaluate(float(double(step) * 1e-6));
            Stop();
            return;
        }
    }
    evaluate(float(double(step) * 1e-6));
}

} // namespace cl
