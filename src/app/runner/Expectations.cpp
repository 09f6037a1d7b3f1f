/*
 * Evaluates one `expect` line of a script against the running engine. evaluateExpectation picks a
 * helper by the second word; the helper reads the live state and often hands it to compareTail,
 * which parses the remaining words and applies the comparison. True means the line could be
 * evaluated, with the verdict in `out.held` and the wording for a failure in `out.what`; false
 * means it could not. expectObject and expectSound also return false with `error` untouched when
 * the line is not theirs, which is how the search moves on.
 */
#include "app/runner/Expectations.h"

#include "app/runner/Comparison.h"
#include "app/runner/Lookup.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/TransformFields.h"
#include "app/runner/UiCommands.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AdvertService.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/store/PrefsStore.h"
#include "platform/vehicle/InputControl.h"

namespace cl {

namespace {

using Words = std::vector<std::string>;

// `out` is written only on success. Other spellings, such as 1 or True, are refused, so a typo
// cannot pass for false.
bool truthWord(const std::string& w, bool& out, const std::string& form, std::string& error) {
    if (w != "true" && w != "false") {
        error = "expect " + form + ": true or false, not " + w;
        return false;
    }
    out = w == "true";
    return true;
}

bool quotedWord(const std::string& w, const std::string& form, std::string& error) {
    if (isQuoted(w)) return true;
    error = "expect " + form + ": the text must be quoted";
    return false;
}

// `subject` found `got`, compared with the comparison that starts at w[from].
bool compareTail(const std::string& subject, const Value& got, const Words& w, size_t from, bool rotation,
                 ExpectResult& out, std::string& error) {
    Comparison c;
    if (!parseComparison(w, from, c, error)) return false;
    // Without this, a number set against a bare word, as in `expect scene Menu`, would just count
    // as unequal, and `!=` would hold for a mistyped line.
    if (got.isNumber() && !c.want.isNumber()) {
        error = subject + " " + got.toText() + ": compare it with a number, not " + c.want.toText();
        return false;
    }
    if (!compareValues(got, c, rotation, out.held, error)) return false;
    out.what = subject + " " + got.toText() + ", expected " + c.text();
    return true;
}

bool flag(const std::string& subject, bool got, bool want, ExpectResult& out) {
    out.held = got == want;
    out.what = subject + " is " + (got ? "true" : "false") + ", expected " + (want ? "true" : "false");
    return true;
}

// Scripts are matched against this text, so changing its form changes which expectations hold. A
// custom event is its bare name; others read `progression STATUS NAME SCORE` with single spaces.
std::string eventText(const AnalyticsService::Event& ev) {
    if (ev.kind == AnalyticsService::Kind::Custom) return ev.name;
    return std::string("progression ") + AnalyticsService::statusName(ev.status) + " " + ev.progression + " " +
           std::to_string(ev.score);
}

std::string listText(const std::vector<std::string>& items) {
    std::string s = "[";
    for (size_t i = 0; i < items.size(); ++i) s += (i ? ", \"" : "\"") + items[i] + "\"";
    return s + "]";
}

bool expectStore(Engine& e, const Words& w, ExpectResult& out, std::string& error) {
    const std::string key = unquote(w[2]);
    Comparison c;
    if (!parseComparison(w, 3, c, error)) return false;
    // The wanted value's word: the last one, or the one before a tolerance.
    const std::string& word = w[w.size() - (c.op == Comparison::Op::Near ? 2 : 1)];
    Value got;
    // The wanted value's kind picks the getter. A bare word also parses as a text, so the raw word
    // tells whether it was quoted: in `expect store "Tip" ~ 100 5` that is index 4 of 6 words.
    // Numbers are read with GetInt, so a fractional wanted value meets an integer.
    if (c.want.isNumber()) got = Value::integer(e.store().GetInt(key));
    else if (c.want.kind == Value::Kind::String && isQuoted(word)) got = Value::text(e.store().GetString(key));
    else {
        error = "expect store: a number or a quoted text, not " + word;
        return false;
    }
    if (!compareValues(got, c, false, out.held, error)) return false;
    out.what = "store \"" + key + "\" holds " + got.toText() + ", expected " + c.text();
    return true;
}

bool expectField(Engine& e, const Words& w, ExpectResult& out, std::string& error) {
    // The dispatcher sets no minimum for `field`, so this check is what makes w[2] to w[5]
    // readable.
    if (w.size() < 6) {
        error = "expect field OBJECT COMPONENT FIELD [OP] VALUE [TOLERANCE]";
        return false;
    }
    Value got;
    bool rotation = false;
    // Transform fields have their own reader and do not go through type information; only on this
    // path can the comparison be by angle.
    if (w[3] == "Transform") {
        GameObject* o = findObject(e, w[2], error);
        if (!o || !readTransformField(o->transform(), w[4], got, error)) return false;
        rotation = isTransformRotation(w[4]);
    } else {
        Component* c = findComponent(e, w[2], w[3], error);
        if (!c) return false;
        const FieldInfo* f = c->typeInfo()->field(w[4]);
        if (!f) {
            error = c->typeName() + " has no field '" + w[4] + "'";
            return false;
        }
        got = f->get(c->typeInfo()->self(c));
    }
    return compareTail(w[2] + " " + w[3] + "." + w[4] + " is", got, w, 5, rotation, out, error);
}

// Each branch asks for an exact number of words. A known keyword with a wrong count falls to the
// end and gets the dispatcher's general message.
bool expectObject(Engine& e, const Words& w, ExpectResult& out, std::string& error) {
    const std::string& what = w[1];
    if (what == "active" && w.size() == 4) {
        // Missing counts as not shown: what the player would see.
        bool want = false;
        if (!truthWord(w[3], want, what, error)) return false;
        // findPath is used instead of findObject so that a missing object is no error: `expect
        // active X false` holds for it.
        GameObject* o = e.findPath(w[2]);
        const bool got = o && o->activeInHierarchy();
        out.held = got == want;
        out.what = o ? w[2] + " is " + (got ? "active" : "inactive") + ", expected " + (want ? "active" : "inactive")
                     : "no object '" + w[2] + "' in the open scenes";
        return true;
    }
    if (what == "active-self" && w.size() == 4) {
        bool want = false;
        GameObject* o = nullptr;
        if (!truthWord(w[3], want, what, error) || !(o = findObject(e, w[2], error))) return false;
        return flag(w[2] + " active-self", o->activeSelf(), want, out);
    }
    if (what == "enabled" && w.size() == 5) {
        bool want = false;
        Component* c = nullptr;
        if (!truthWord(w[4], want, what, error) || !(c = findComponent(e, w[2], w[3], error))) return false;
        return flag(w[2] + " " + w[3] + " enabled", c->enabled(), want, out);
    }
    if (what == "interactable" && w.size() == 4) {
        bool want = false;
        GameObject* o = nullptr;
        if (!truthWord(w[3], want, what, error) || !(o = findObject(e, w[2], error))) return false;
        const InputControl* ic = o->GetComponent<InputControl>();
        if (!ic) {
            error = "object '" + w[2] + "' is not an on-screen input control";
            return false;
        }
        std::string why;
        const bool got = ic->canPress(&why);
        flag(w[2] + " interactable", got, want, out);
        if (!got) out.what += " (" + why + ")";
        return true;
    }
    // Tests a refusal by trying the real action, so evaluating this line can change the game: a
    // click that is taken stays taken, while a press is let go again. The reason for a refusal is
    // dropped.
    if (what == "refused" && w.size() == 4 && (w[2] == "click" || w[2] == "press")) {
        GameObject* o = findObject(e, w[3], error);
        if (!o) return false;
        // A press on an object without an input control is reported as a mistake in the script,
        // not counted as a refusal.
        if (w[2] == "press" && !o->GetComponent<InputControl>()) {
            error = "object '" + w[3] + "' is not an on-screen input control";
            return false;
        }
        std::string why;
        if (w[2] == "click") {
            out.held = !clickWidget(e, *o, why);
        } else {
            out.held = !holdInput(e, *o, true, why);
            if (!out.held) holdInput(e, *o, false, why);  // let go of the hold that should not have been
        }
        out.what = w[2] + " " + w[3] + " was taken";
        return true;
    }
    if (what == "text" && w.size() == 4) {
        if (!quotedWord(w[3], what, error)) return false;
        std::string got;
        if (!readWidgetText(e, w[2], got, error)) {
            // A widget whose text cannot be read fails the expectation but is not an evaluation
            // error: the message moves to `out.what`, and `error` is cleared to match the true
            // return.
            out.held = false;
            out.what = error;
            error.clear();
            return true;
        }
        out.held = got == unquote(w[3]);
        out.what = w[2] + " shows \"" + got + "\", expected " + w[3];
        return true;
    }
    return false;
}

bool expectSound(Engine& e, const Words& w, ExpectResult& out, std::string& error) {
    const std::string& what = w[1];
    if (what == "playing" && w.size() == 4) {
        bool want = false;
        GameObject* o = nullptr;
        if (!truthWord(w[3], want, what, error) || !(o = findObject(e, w[2], error))) return false;
        const auto sources = o->GetComponents<AudioSource>();
        if (sources.empty()) {
            error = "object '" + w[2] + "' has no AudioSource";
            return false;
        }
        bool got = false;
        // One playing source is enough, so an expected `false` holds only when none of the
        // object's sources plays.
        for (const AudioSource* s : sources) got = got || s->isPlaying();
        return flag(w[2] + " playing", got, want, out);
    }
    if (what == "sources" && w.size() >= 4) {
        if (!quotedWord(w[2], what, error)) return false;
        const std::string name = unquote(w[2]);
        int count = 0;
        // Counts sources, not objects: two sources on one object of that name add 2.
        for (const AudioSource* s : e.FindObjectsOfType<AudioSource>(true)) count += s->gameObject().name() == name;
        return compareTail("count of sound sources named " + w[2] + " is", Value::integer(count), w, 3, false, out, error);
    }
    if (what == "master-volume" && w.size() >= 3)
        return compareTail("master volume is", Value::number(AudioDevice::of(e).masterVolume()), w, 2, false, out,
                           error);
    if (what == "time-scale" && w.size() >= 3)
        return compareTail("time scale is", Value::number(e.time().timeScale), w, 2, false, out, error);
    return false;
}

bool expectLog(Engine& e, const Words& w, ExpectResult& out, std::string& error) {
    const auto& lines = e.log().lines();
    // With three words the last must be a quoted line, so `expect log prefix` alone is reported as
    // unquoted text.
    if (w.size() == 3) {
        if (!quotedWord(w[2], "log", error)) return false;
        out.held = e.log().contains(unquote(w[2]));
        out.what = "no log line " + w[2];
        return true;
    }
    if (w[2] == "prefix" && w.size() == 4) {
        if (!quotedWord(w[3], "log prefix", error)) return false;
        const std::string prefix = unquote(w[3]);
        out.held = false;
        // A line shorter than the prefix does not match, and with an empty log the expectation
        // fails.
        for (const auto& l : lines) out.held = out.held || l.compare(0, prefix.size(), prefix) == 0;
        out.what = "no log line starts with " + w[3];
        return true;
    }
    if (w[2] == "count" && w.size() >= 5) {
        if (!quotedWord(w[3], "log count", error)) return false;
        const std::string line = unquote(w[3]);
        int count = 0;
        // Only whole-line matches count; a line that merely contains the text adds nothing.
        for (const auto& l : lines) count += l == line;
        return compareTail("count of log lines " + w[3] + " is", Value::integer(count), w, 4, false, out, error);
    }
    error = "expect log \"LINE\", expect log prefix \"TEXT\" or expect log count \"LINE\" [OP] N";
    return false;
}

bool expectAnalytics(Engine& e, const Words& w, std::size_t mark, ExpectResult& out, std::string& error) {
    const AnalyticsService& a = AnalyticsService::of(e);
    // Looks through all recorded events, those before the mark included.
    if (w.size() == 3 && isQuoted(w[2])) {
        const std::string want = unquote(w[2]);
        out.held = false;
        for (const auto& ev : a.events()) out.held = out.held || eventText(ev) == want;
        out.what = "no analytics event " + w[2];
        return true;
    }
    if (w[2] == "since-mark") {
        std::vector<std::string> want, got;
        // With no further words `want` stays empty, which holds when no event came after the mark.
        for (size_t i = 3; i < w.size(); ++i) {
            if (!quotedWord(w[i], "analytics since-mark", error)) return false;
            want.push_back(unquote(w[i]));
        }
        // The cap keeps the start inside the list if `mark` exceeds the number of events. With
        // mark 2 and five events, events 2, 3 and 4 are taken; the lists must then agree in
        // content, order and length.
        for (size_t i = std::min(mark, a.events().size()); i < a.events().size(); ++i)
            got.push_back(eventText(a.events()[i]));
        out.held = got == want;
        out.what = "analytics events since the mark are " + listText(got) + ", expected " + listText(want);
        return true;
    }
    if (w[2] == "initialised" && w.size() >= 4)
        return compareTail("analytics initialise count is", Value::integer(a.initializeCount()), w, 3, false, out, error);
    error = "expect analytics \"EVENT\", expect analytics since-mark \"EVENT\"... or expect analytics initialised [OP] N";
    return false;
}

bool expectAdvert(Engine& e, const Words& w, ExpectResult& out, std::string& error) {
    const AdvertService& ads = AdvertService::of(e);
    const std::string& what = w[2];
    int got = 0;
    if (what == "initialised") got = ads.initializeCount();
    else if (what == "ready") got = ads.readyCount();
    else if (what == "shown") got = ads.shownCount();
    else if (what == "refused") got = ads.refusedCount();
    else {
        error = "expect advert initialised|ready|shown|refused [OP] N";
        return false;
    }
    return compareTail("advert " + what + " count is", Value::integer(got), w, 3, false, out, error);
}

} // namespace

bool evaluateExpectation(Engine& e, const Words& w, std::size_t analyticsMark, ExpectResult& out,
                         std::string& error) {
    const std::string& what = w.size() > 1 ? w[1] : std::string();
    const size_t n = w.size();
    // The minimum word counts here keep the helpers' fixed indexes in range; a line that is too
    // short for its keyword drops through to the general message at the end.
    if (what == "store" && n >= 4) return expectStore(e, w, out, error);
    if (what == "field") return expectField(e, w, out, error);
    if (what == "scene" && n >= 3)
        return compareTail("active scene is", Value::integer(e.scenes().activeSceneIndex()), w, 2, false, out, error);
    if (what == "log" && n >= 3) return expectLog(e, w, out, error);
    if (what == "analytics" && n >= 3) return expectAnalytics(e, w, analyticsMark, out, error);
    if (what == "advert" && n >= 4) return expectAdvert(e, w, out, error);
    // `error` must be empty when this function is called: after expectObject returns false, an
    // empty one is read as "not mine" and lets expectSound try, while a filled one ends the search
    // with that message.
    if (expectObject(e, w, out, error)) return true;
    if (error.empty() && expectSound(e, w, out, error)) return true;
    if (error.empty()) error = "unknown expectation 'expect " + what + "' or wrong number of words";
    return false;
}

} // namespace cl
