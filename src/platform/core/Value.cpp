/*
 * Searches, edits and prints a data tree. Members sit in a plain vector, so lookups scan from the
 * front and the first match wins, and printed text keeps insertion order. toText starts a
 * recursion in which each nested value appends to the same string.
 */
#include "platform/core/Value.h"

#include <cstdio>

namespace cl {

const Value* Value::find(std::string_view key) const {
    for (const auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

// Makes this value an Object whatever it was before. A key already present keeps its position:
// setting a to 3 in {a:1,b:2} gives {a:3,b:2}. The returned reference points into the vector, so
// adding another key later may leave it dangling.
Value& Value::set(std::string key, Value v) {
    kind = Kind::Object;
    for (auto& [k, old] : members)
        if (k == key) return old = std::move(v);
    members.emplace_back(std::move(key), std::move(v));
    return members.back().second;
}

static void appendQuoted(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

static void appendText(std::string& out, const Value& v) {
    switch (v.kind) {
    case Value::Kind::Null: out += "null"; break;
    case Value::Kind::Bool: out += v.b ? "true" : "false"; break;
    case Value::Kind::Int: out += std::to_string(v.i); break;
    case Value::Kind::Float: {
        char buf[32];
        // Nine significant digits tell any two 32-bit floats apart. 0.1 prints as 0.1, and 2.0
        // prints as 2, just like the integer 2.
        std::snprintf(buf, sizeof buf, "%.9g", v.f);
        out += buf;
        break;
    }
    case Value::Kind::String: appendQuoted(out, v.s); break;
    case Value::Kind::Array:
        out += '[';
        for (size_t n = 0; n < v.items.size(); ++n) {
            if (n) out += ',';
            appendText(out, v.items[n]);
        }
        out += ']';
        break;
    case Value::Kind::Object:
        out += '{';
        for (size_t n = 0; n < v.members.size(); ++n) {
            if (n) out += ',';
            appendQuoted(out, v.members[n].first);
            out += ':';
            appendText(out, v.members[n].second);
        }
        out += '}';
        break;
    }
}

std::string Value::toText() const {
    std::string out;
    appendText(out, *this);
    return out;
}

const char* Value::kindName(Kind k) {
    switch (k) {
    case Kind::Null: return "null";
    case Kind::Bool: return "bool";
    case Kind::Int: return "integer";
    case Kind::Float: return "number";
    case Kind::String: return "text";
    case Kind::Array: return "list";
    case Kind::Object: return "object";
    }
    // Reached just for a number outside the enum. Without a default case, compilers can warn when
    // a new kind has no name.
    return "?";
}

const char* argKindName(ArgKind k) {
    switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::Text: return "text";
    case ArgKind::Object: return "object";
    }
    return "?";
}

} // namespace cl
