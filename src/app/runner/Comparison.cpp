/*
 * Turns the words at the end of a script's expectation into an operator, a wanted value and a
 * tolerance, then tests a found value against them. parseComparison runs first and fills the
 * Comparison that compareValues applies and text() prints for messages. Two tests of closeness lie
 * beneath: sameValue for plain equality, and distance for `~` and for rotations. A false return
 * means the words are wrong or the operator does not fit the values; a comparison that merely
 * fails returns true with `holds` false.
 */
#include "app/runner/Comparison.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Math.h"
#include "platform/scene/SceneLoader.h"

namespace cl {

namespace {

struct OpName {
    const char* word;
    Comparison::Op op;
};
// Equal has no row because it is written as a bare value: parseComparison keeps that default when
// no word matches.
constexpr OpName kOps[] = {
    {"!=", Comparison::Op::NotEqual}, {"<", Comparison::Op::Less},  {">", Comparison::Op::Greater},
    {"<=", Comparison::Op::LessOrEqual}, {">=", Comparison::Op::GreaterOrEqual}, {"~", Comparison::Op::Near},
};

// A rotation equal to the wanted one is within this angle; Euler angles read back from a
// quaternion in floats wander by about that much.
constexpr double kSameRotationDegrees = 0.01;

bool numberList(const Value& v, std::vector<double>& out) {
    if (v.kind != Value::Kind::Array) return false;
    out.clear();
    for (const Value& i : v.items) {
        if (!i.isNumber()) return false;
        out.push_back(i.asDouble());
    }
    return true;
}

bool sameNumber(double got, double want) { return std::abs(got - want) <= 1e-4 * std::max(1.0, std::abs(want)); }

bool sameValue(const Value& got, const Value& want) {
    // Integers skip the tolerance, so 20000 and 20001 differ, though as floating values they would
    // agree within 2.
    if (got.kind == Value::Kind::Int && want.kind == Value::Kind::Int) return got.i == want.i;
    if (got.isNumber() && want.isNumber()) return sameNumber(got.asDouble(), want.asDouble());
    if (got.kind == Value::Kind::Array && want.kind == Value::Kind::Array) {
        if (got.items.size() != want.items.size()) return false;
        for (size_t i = 0; i < got.items.size(); ++i)
            if (!sameValue(got.items[i], want.items[i])) return false;
        return true;
    }
    // Whatever is left, such as two texts or values of different kinds, is equal when it prints
    // the same.
    return got.toText() == want.toText();
}

// The distance the `~` operator measures; false when the two are not comparable that way.
bool distance(const Value& got, const Value& want, bool rotation, double& out) {
    if (got.isNumber() && want.isNumber()) {
        out = std::abs(got.asDouble() - want.asDouble());
        return true;
    }
    std::vector<double> a, b;
    if (!numberList(got, a) || !numberList(want, b) || a.size() != b.size()) return false;
    if (rotation && a.size() == 3) {
        const glm::quat qa = quatFromEulerDegrees(glm::vec3(float(a[0]), float(a[1]), float(a[2])));
        const glm::quat qb = quatFromEulerDegrees(glm::vec3(float(b[0]), float(b[1]), float(b[2])));
        // A quaternion and its negative are the same rotation, hence the absolute value; the cap
        // at 1 keeps rounding from making acos return NaN. The dot product is the cosine of half
        // the angle: 0 and 90 degrees about one axis give about 0.7071, so acos gives 45 and
        // doubling gives 90.
        const double d = std::min(1.0, std::abs(double(glm::dot(qa, qb))));
        out = 2.0 * std::acos(d) * 180.0 / 3.14159265358979323846;
        return true;
    }
    // Also reached by rotations that are not three numbers long. From [0, 0, 0] to [3, 4, 0] this
    // gives 5.
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    out = std::sqrt(sum);
    return true;
}

} // namespace

std::string Comparison::text() const {
    if (op == Op::Equal) return want.toText();
    for (const OpName& o : kOps)
        if (o.op == op) {
            std::string s = std::string(o.word) + " " + want.toText();
            if (op == Op::Near) s += " " + Value::number(tolerance).toText();
            return s;
        }
    return want.toText();
}

bool parseScriptValue(const std::string& word, Value& out, std::string& error) {
    bool beyondDouble = false;
    if (parseValueText(word, out, error, &beyondDouble)) return true;
    if (beyondDouble) {
        error = "'" + word + "' does not fit: " + error;
        return false;
    }
    // An opening quote, bracket or brace shows that a value was meant, so a malformed one is an
    // error and does not pass for an object's name.
    const char c = word.empty() ? '\0' : word[0];
    if (c == '"' || c == '[' || c == '{') {
        error = "'" + word + "' is not a value (numbers, true/false, \"text\", [lists], {records})";
        return false;
    }
    out = Value::text(word);
    // The failed parse may have left a message, which must not outlive this success.
    error.clear();
    return true;
}

bool parseComparison(const std::vector<std::string>& words, size_t from, Comparison& out, std::string& error) {
    const size_t n = from < words.size() ? words.size() - from : 0;
    out = Comparison{};
    size_t valueAt = from;
    for (const OpName& o : kOps)
        if (n > 0 && words[from] == o.word) {
            out.op = o.op;
            valueAt = from + 1;
        }
    // For `~ 3 0.5` with `from` at 2, n is 3, the value is word 3 and the tolerance word 4. The
    // count is settled before either is read, so both indexes exist.
    const size_t wanted = out.op == Comparison::Op::Equal ? 1 : out.op == Comparison::Op::Near ? 3 : 2;
    if (n != wanted) {
        error = "expected VALUE, OP VALUE (OP one of != < > <= >=) or ~ VALUE TOLERANCE";
        return false;
    }
    if (!parseScriptValue(words[valueAt], out.want, error)) return false;
    if (out.op == Comparison::Op::Near) {
        Value tol;
        if (!parseScriptValue(words[valueAt + 1], tol, error)) return false;
        if (!tol.isNumber() || tol.asDouble() < 0) {
            error = "the tolerance must be a number >= 0, not " + words[valueAt + 1];
            return false;
        }
        out.tolerance = tol.asDouble();
    }
    return true;
}

bool compareValues(const Value& got, const Comparison& c, bool rotation, bool& holds, std::string& error) {
    using Op = Comparison::Op;
    switch (c.op) {
    case Op::Equal:
    case Op::NotEqual: {
        double d = 0;
        // Rotations are compared by angle, so 0 and 360 degrees about an axis are equal; if
        // distance cannot measure the pair, the plain value test decides.
        const bool same = rotation && distance(got, c.want, true, d) ? d <= kSameRotationDegrees : sameValue(got, c.want);
        holds = (c.op == Op::Equal) == same;
        return true;
    }
    case Op::Near: {
        double d = 0;
        if (!distance(got, c.want, rotation, d)) {
            error = "~ measures numbers or lists of numbers of one length; found " + got.toText() + ", wanted " +
                    c.want.toText();
            return false;
        }
        holds = d <= c.tolerance;
        return true;
    }
    default: break;
    }
    if (!got.isNumber() || !c.want.isNumber()) {
        error = "< > <= >= order numbers only; found " + got.toText() + ", wanted " + c.want.toText();
        return false;
    }
    const double a = got.asDouble(), b = c.want.asDouble();
    switch (c.op) {
    case Op::Less: holds = a < b; break;
    case Op::Greater: holds = a > b; break;
    case Op::LessOrEqual: holds = a <= b; break;
    default: holds = a >= b; break;
    }
    return true;
}

} // namespace cl
