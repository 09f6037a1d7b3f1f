#pragma once
#include <string>
#include <string_view>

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

// Parses JSON text straight into a value tree; every value records its line. Refuses nesting
// deeper than kMaxJsonDepth, invalid UTF-8, repeated keys and anything after the value. A number
// beyond the range of a double is refused too, or with `hugeAsInfinity` read as an infinity,
// which every number decoder refuses with the object and field at hand (scene files).
bool parseJson(std::string_view text, Value& out, JsonError& error, bool hugeAsInfinity = false);

} // namespace cl
