#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Object.h"

namespace cl {

class GameObject;

// A data tree as scene files hold it, kept free of the JSON library so that behaviours'
// binding code stays light to compile.
struct Value {
    enum class Kind : std::uint8_t { Null, Bool, Int, Float, String, Array, Object };
    Kind kind = Kind::Null;
    bool b = false;
    int line = 0;  // where a file holds it; 0 if made in code
    std::int64_t i = 0;
    double f = 0;
    std::string s;
    std::vector<Value> items;                            // Array
    std::vector<std::pair<std::string, Value>> members;  // Object, in file order

    static Value null() { return {}; }
    static Value boolean(bool v) { Value x; x.kind = Kind::Bool; x.b = v; return x; }
    static Value integer(std::int64_t v) { Value x; x.kind = Kind::Int; x.i = v; return x; }
    static Value number(double v) { Value x; x.kind = Kind::Float; x.f = v; return x; }
    static Value text(std::string v) { Value x; x.kind = Kind::String; x.s = std::move(v); return x; }
    static Value array(std::vector<Value> v = {}) { Value x; x.kind = Kind::Array; x.items = std::move(v); return x; }
    static Value object() { Value x; x.kind = Kind::Object; return x; }

    bool isNumber() const { return kind == Kind::Int || kind == Kind::Float; }
    double asDouble() const { return kind == Kind::Int ? double(i) : f; }
    const Value* find(std::string_view key) const;
    Value& set(std::string key, Value v);
    // Compact text form, for messages and for comparing field values in scripts.
    std::string toText() const;
    static const char* kindName(Kind k);
};

// The argument of an operation called by name: none, or one int, float, bool, text or object.
using Arg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;
enum class ArgKind { None, Int, Float, Bool, Text, Object };
const char* argKindName(ArgKind k);

} // namespace cl
