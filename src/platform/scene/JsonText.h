#pragma once
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace cl {

// Deeper nesting than this is refused: no scene needs it, and the reader and every walk over
// the tree recurse.
constexpr int kMaxJsonDepth = 128;

// Where and why a text is not JSON (line and column from 1).
struct JsonError {
    int line = 0;
    int column = 0;
    std::string what;
    bool beyondDouble = false;  // the fault is a number beyond the range of a double
    std::string text() const;                       // "line 3, column 7: expected ':'"
    std::string in(const std::string& file) const;  // "level.json:3: syntax error at column 7: ..."
};

// One value of a JsonTree, in 16 bytes of plain data, so a large file is one flat array rather
// than a heap of small blocks, and a short text (most keys and ids) is read without a trip to
// the source.
class JsonNode {
    friend class JsonParser;
    std::uint32_t tag_ = 0;  // kind, and line above it; first, so the node packs into 16 bytes

public:
    Value::Kind kind() const { return Value::Kind(tag_ & 15u); }
    int line() const { return int(tag_ >> 4); }
    bool isNumber() const { return kind() == Value::Kind::Int || kind() == Value::Kind::Float; }
    double asDouble() const { return kind() == Value::Kind::Int ? double(i) : f; }
    std::string_view text() const { return {size <= sizeof inlined ? inlined : chars, size}; }

    std::uint32_t size = 0;  // items of a list, members of an object, bytes of a text
    union {
        bool b;
        std::int64_t i = 0;
        double f;
        const char* chars;     // a text longer than `inlined`
        char inlined[8];       // a text of up to eight bytes
        std::uint32_t first;   // where a list's items or an object's members start in the tree
    };
};
static_assert(sizeof(JsonNode) == 16);

// A parsed JSON text. The items of a list, and the members of an object (key, value, key,
// value...), lie side by side; texts are views into the source text, which must outlive the
// tree, or into the tree itself where escapes had to be decoded.
class JsonTree {
public:
    const JsonNode& root() const { return nodes_.back(); }  // of a tree parsed without fault
    std::span<const JsonNode> items(const JsonNode& list) const { return {nodes_.data() + list.first, list.size}; }
    std::string_view key(const JsonNode& object, std::uint32_t n) const { return nodes_[object.first + 2 * n].text(); }
    const JsonNode& member(const JsonNode& object, std::uint32_t n) const { return nodes_[object.first + 2 * n + 1]; }
    const JsonNode* find(const JsonNode& object, std::string_view key) const;
    // The same value as a Value, reusing what `out` holds already.
    void toValue(const JsonNode& n, Value& out) const;

private:
    friend class JsonParser;
    std::vector<JsonNode> nodes_;
    std::deque<std::string> decoded_;  // texts with escapes; a deque never moves them
};

// Parses JSON text into a tree; every value records its line. Refuses nesting deeper than
// kMaxJsonDepth, invalid UTF-8, repeated keys and anything after the value. A number beyond the
// range of a double is refused too, or with `hugeAsInfinity` read as an infinity, which every
// number decoder refuses with the object and field at hand (scene files).
bool parseJson(std::string_view text, JsonTree& out, JsonError& error, bool hugeAsInfinity = false);
// The same, straight into a value tree.
bool parseJson(std::string_view text, Value& out, JsonError& error, bool hugeAsInfinity = false);

} // namespace cl
