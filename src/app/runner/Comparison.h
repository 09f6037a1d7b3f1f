#pragma once
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace cl {

// The tail of an expectation: `VALUE` (equal), `!= VALUE`, `< VALUE`, `> VALUE`, `<= VALUE`,
// `>= VALUE` or `~ VALUE TOLERANCE`.
//
// Equal numbers agree to 1e-4 of the larger of 1 and the wanted value, integers exactly. `~` takes the distance:
// the difference of two numbers, the straight-line distance of two lists of numbers (positions,
// scales), or the angle in degrees between two rotations given as Euler angles. The order
// operators take numbers only.
struct Comparison {
    enum class Op { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual, Near };
    Op op = Op::Equal;
    Value want;
    double tolerance = 0;

    // As a script writes it: "3", "< 3", "~ [1, 2, 3] 0.5".
    std::string text() const;
};

// A VALUE word as scene files write it (`3`, `0.5`, `true`, `"text"`, `[1, 2, 3]`,
// `{"ref":"Canvas/Pause"}`); a bare word that is not one is a text (an object's name). False
// with a message for a number that does not fit a double, or a malformed list or record.
bool parseScriptValue(const std::string& word, Value& out, std::string& error);

// words[from...] as a comparison; false with a message for a wrong count of words or a bad value.
bool parseComparison(const std::vector<std::string>& words, size_t from, Comparison& out, std::string& error);

// Whether `got` satisfies the comparison; `rotation` says both are Euler angles. False, with
// a message, when the operator does not apply to these values.
bool compareValues(const Value& got, const Comparison& c, bool rotation, bool& holds, std::string& error);

} // namespace cl
