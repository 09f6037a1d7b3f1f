/*
 * Turns parsed file values into typed fields and back, and operation arguments into C++ parameter
 * types. The decoders report through the returned text, empty on success, and the scalar ones
 * leave the field untouched when they fail. Arguments take a separate path: parseArg reads them
 * from text and convertArg fits an existing Arg to a kind, both answering with a bool, while
 * ArgTraits::from unwraps an Arg and gives a zero, empty or null value when it holds nothing
 * usable.
 */
#include "platform/core/Codec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace cl {

static std::string expected(const char* what, const Value& v) {
    return std::string("expected ") + what + ", got " + Value::kindName(v.kind);
}

std::string Codec<bool>::decode(const Value& v, bool& out, LoadContext&) {
    if (v.kind != Value::Kind::Bool) return expected("true or false", v);
    out = v.b;
    return {};
}

std::string Codec<int>::decode(const Value& v, int& out, LoadContext&) {
    if (v.kind != Value::Kind::Int) return expected("an integer", v);
    // Checked before the cast, which would change the number: 3000000000 is refused here instead
    // of turning negative.
    if (v.i < std::numeric_limits<int>::min() || v.i > std::numeric_limits<int>::max())
        return "integer " + std::to_string(v.i) + " out of range";
    out = int(v.i);
    return {};
}

// Infinity stands for a number beyond a double in the file; past a float's range is as unusable.
static std::string toFloat(const Value& v, float& out) {
    const double d = v.asDouble();
    // Negated so that NaN, for which a comparison is false, is refused too; 1e39 fails as well, a
    // float ending near 3.4e38.
    if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", d);
        return std::string("number ") + (std::isinf(d) ? (d < 0 ? "-1e309 or below" : "1e309 or above") : buf) +
               " is beyond the range of a float";
    }
    out = float(d);
    return {};
}

std::string Codec<float>::decode(const Value& v, float& out, LoadContext&) {
    if (!v.isNumber()) return expected("a number", v);
    return toFloat(v, out);
}

std::string Codec<std::string>::decode(const Value& v, std::string& out, LoadContext&) {
    if (v.kind != Value::Kind::String) return expected("a text", v);
    out = v.s;
    return {};
}

// `out` must have room for n floats. They are written as they are read, so a failure at item 2
// leaves items 0 and 1 already replaced; only an empty result makes the whole of `out` valid.
std::string decodeFloats(const Value& v, float* out, int n) {
    if (v.kind != Value::Kind::Array || int(v.items.size()) != n)
        return "expected a list of " + std::to_string(n) + " numbers";
    for (int k = 0; k < n; ++k) {
        if (!v.items[size_t(k)].isNumber()) return "expected a list of " + std::to_string(n) + " numbers";
        std::string err = toFloat(v.items[size_t(k)], out[k]);
        if (!err.empty()) return "item " + std::to_string(k) + ": " + err;
    }
    return {};
}

std::string Codec<glm::quat>::decode(const Value& v, glm::quat& out, LoadContext&) {
    // Decoded into a local first, so a bad list leaves the rotation as it was. The item's own
    // error gives way to one text that names the expected form.
    glm::vec3 e;
    std::string err = decodeFloats(v, &e[0], 3);
    if (!err.empty()) return "expected Euler angles in degrees [x, y, z]";
    out = quatFromEulerDegrees(e);
    return {};
}

Value Codec<glm::quat>::encode(const glm::quat& q) { return Codec<glm::vec3>::encode(eulerDegreesFromQuat(q)); }

std::string decodeObjectRef(const Value& v, GameObject*& out, LoadContext& c) {
    // Null is both a valid result and the state after a failure, so callers must test the returned
    // text, not the pointer.
    out = nullptr;
    if (v.kind == Value::Kind::Null) return {};
    // Exactly one member is accepted: an object holding both "ref" and "template" falls through to
    // the format error at the end.
    if (v.kind == Value::Kind::Object && v.members.size() == 1) {
        const auto& [key, arg] = v.members.front();
        if (key == "ref" && arg.kind == Value::Kind::String) {
            // The context may come without this lookup; the id then counts as dangling.
            GameObject* o = c.object ? c.object(arg.s) : nullptr;
            if (!o) return "dangling reference to object id '" + arg.s + "'";
            out = o;
            return {};
        }
        if (key == "template" && arg.kind == Value::Kind::String) {
            std::string err;
            GameObject* o = c.templ ? c.templ(arg.s, err) : nullptr;
            // The loader's own text is preferred; the general one covers a context without a
            // loader and a loader that gave no reason.
            if (!o) return "template '" + arg.s + "': " + (err.empty() ? "cannot be loaded here" : err);
            out = o;
            return {};
        }
    }
    return R"(expected null, {"ref": "<object id>"} or {"template": "<file>"})";
}

Value encodeObjectRef(const GameObject* o) { return o ? Value::text(o->name()) : Value::null(); }

// For error texts only: without an engine, or for a type not registered with it, a general phrase
// is returned rather than a failure.
std::string componentTypeName(const std::type_info& t, const Engine* e) {
    if (e)
        if (const TypeInfo* info = e->types().find(std::type_index(t))) return info->name;
    return "component of the field's type";
}

// ---- arguments -------------------------------------------------------------------------------

int ArgTraits<int>::from(const Arg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    // Cut toward zero, so 2.9 gives 2.
    if (auto* f = std::get_if<float>(&a)) return int(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    return 0;
}
float ArgTraits<float>::from(const Arg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return float(*i);
    return 0.f;
}
bool ArgTraits<bool>::from(const Arg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    return false;
}
std::string ArgTraits<std::string>::from(const Arg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}
GameObject* ArgTraits<GameObject*>::from(const Arg& a) {
    if (auto* r = std::get_if<Ref<GameObject>>(&a)) return r->get();
    return nullptr;
}

// Stricter than ArgTraits::from: int to float is the one change of type allowed, so 2.5 for an Int
// operation is refused, where ArgTraits<int> would give 2. A missing argument becomes the kind's
// default: 0, false, an empty text or an empty reference. When the result is false, `out` keeps
// its old value.
bool convertArg(const Arg& in, ArgKind kind, Arg& out) {
    const bool none = std::holds_alternative<std::monostate>(in);
    switch (kind) {
    case ArgKind::None: out = std::monostate{}; return true;  // an argument to an operation of none is ignored
    case ArgKind::Int:
        if (none || std::holds_alternative<int>(in)) { out = none ? 0 : std::get<int>(in); return true; }
        return false;
    case ArgKind::Float:
        if (none) { out = 0.f; return true; }
        if (auto* f = std::get_if<float>(&in)) { out = *f; return true; }
        if (auto* i = std::get_if<int>(&in)) { out = float(*i); return true; }
        return false;
    case ArgKind::Bool:
        if (none || std::holds_alternative<bool>(in)) { out = none ? false : std::get<bool>(in); return true; }
        return false;
    case ArgKind::Text:
        if (none || std::holds_alternative<std::string>(in)) { out = none ? std::string() : std::get<std::string>(in); return true; }
        return false;
    case ArgKind::Object:
        if (none || std::holds_alternative<Ref<GameObject>>(in)) { out = none ? Ref<GameObject>() : std::get<Ref<GameObject>>(in); return true; }
        return false;
    }
    return false;
}

bool parseArg(const std::string& text, ArgKind kind, Arg& out) {
    switch (kind) {
    // Text given to an operation without arguments is an error here, while convertArg ignores such
    // an argument.
    case ArgKind::None: out = std::monostate{}; return text.empty();
    case ArgKind::Int: {
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an older error would
        // otherwise be taken for this one.
        errno = 0;
        long v = std::strtol(text.c_str(), &end, 10);
        // A non-zero *end means text was left over, as in "12px". Empty text needs its own test
        // because it leaves nothing over. The limits matter where long is wider than int.
        if (text.empty() || *end || errno || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return false;
        out = int(v);
        return true;
    }
    case ArgKind::Float: {
        char* end = nullptr;
        float v = std::strtof(text.c_str(), &end);
        // The finite test refuses "inf" and "nan", which strtof accepts, and also "1e999", which
        // it returns as infinity.
        if (text.empty() || *end || !std::isfinite(v)) return false;
        out = v;
        return true;
    }
    case ArgKind::Bool:
        // The match is exact: "True" or "yes" is refused.
        if (text == "true" || text == "1") { out = true; return true; }
        if (text == "false" || text == "0") { out = false; return true; }
        return false;
    case ArgKind::Text: out = text; return true;
    case ArgKind::Object: return false;  // objects are resolved by the caller
    }
    return false;
}

} // namespace cl
