// The runner's readings of script words: date-times, values and comparisons.
#include <gtest/gtest.h>

#include "app/runner/Comparison.h"
#include "app/runner/IsoTime.h"
#include "app/runner/ScriptPlayer.h"

namespace cl {
namespace {

// Local times are counted as if no zone offset applied: noon on 2026-01-01 gives 1767268800, which
// is midnight's 1767225600 plus 43200. The refused rows cover a leap day outside a leap year, hour
// 24, a space for the T, a zone suffix and a time before 1970.
TEST(IsoLocal, ReadsDateTimesAndRefusesDaysThatDoNotExist) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t seconds;  // since the epoch, local
    };
    const Case cases[] = {
        {"2026-01-01T12:00", true, 1767268800},
        {"2026-01-01T12:00:30", true, 1767268830},
        {"2024-02-29T00:00:00", true, 1709164800},
        {"2026-02-29T00:00:00", false, 0},
        {"2026-04-31T10:00", false, 0},
        {"2026-13-01T10:00", false, 0},
        {"2026-01-01T24:00", false, 0},
        {"2026-01-01 12:00", false, 0},
        {"2026-01-01T12:00:00Z", false, 0},
        {"1969-12-31T23:59", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        // Compared below just for accepted texts, so the value after a refusal is left
        // unspecified.
        std::int64_t us = -1;
        EXPECT_EQ(parseIsoLocal(c.text, us), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(us, c.seconds * 1000000) << c.text;
        }
    }
    std::int64_t us = 0;
    ASSERT_TRUE(parseIsoLocal("2026-01-01T12:00:00.25", us));
    EXPECT_EQ(us, 1767268800LL * 1000000 + 250000);
}

// Runs one full comparison: got becomes the value, tail is parsed from word 0 as operator and
// operand. A refusal at any stage is recorded as a failure, so it can't pass for a comparison that
// merely didn't hold. EXPECT is used because gtest's ASSERT macros need a void function.
bool holds(const std::string& got, const std::vector<std::string>& tail, bool rotation = false) {
    Value g;
    Comparison c;
    std::string error;
    bool held = false;
    EXPECT_TRUE(parseScriptValue(got, g, error)) << error;
    EXPECT_TRUE(parseComparison(tail, 0, c, error)) << error;
    EXPECT_TRUE(compareValues(g, c, rotation, held, error)) << error;
    return held;
}

TEST(Comparison, NumbersListsAndRotations) {
    EXPECT_TRUE(holds("3", {"3"}));
    EXPECT_FALSE(holds("100001", {"100000"}));  // integers agree exactly
    // Fractions get a small tolerance, unlike the integers above.
    EXPECT_TRUE(holds("0.30000001", {"0.3"}));
    EXPECT_TRUE(holds("3", {"<=", "3"}));
    EXPECT_FALSE(holds("3", {"<", "3"}));
    EXPECT_TRUE(holds("3", {"!=", "4"}));
    // The last elements differ by 1, so a tolerance of 1 holds, bound included, and 0.99 does not.
    EXPECT_TRUE(holds("[1, 2, 2]", {"~", "[1, 2, 3]", "1"}));
    EXPECT_FALSE(holds("[1, 2, 2]", {"~", "[1, 2, 3]", "0.99"}));
    EXPECT_TRUE(holds("\"Coach\"", {"Coach"}));
    // Rotations are one when they turn alike, whatever the Euler angles say.
    EXPECT_TRUE(holds("[0, 270, 0]", {"[0, -90, 0]"}, true));
    // 359.5 degrees lies half a degree from 0 around the circle: inside 1, outside 0.4.
    EXPECT_TRUE(holds("[0, 359.5, 0]", {"~", "[0, 0, 0]", "1"}, true));
    EXPECT_FALSE(holds("[0, 359.5, 0]", {"~", "[0, 0, 0]", "0.4"}, true));
}

TEST(Comparison, RefusesWhatCannotBeCompared) {
    Comparison c;
    std::string error;
    EXPECT_FALSE(parseComparison({"<"}, 0, c, error));
    EXPECT_FALSE(parseComparison({"~", "3"}, 0, c, error));
    EXPECT_FALSE(parseComparison({"~", "3", "-1"}, 0, c, error));
    EXPECT_FALSE(parseComparison({"3", "4"}, 0, c, error));
    // Parsing accepts an ordering before the left side is known; text on the left is refused when
    // comparing.
    ASSERT_TRUE(parseComparison({"<", "3"}, 0, c, error));
    bool held = false;
    EXPECT_FALSE(compareValues(Value::text("x"), c, false, held, error));
    Value v;
    // Above the largest double, about 1.8e308.
    EXPECT_FALSE(parseScriptValue("1e309", v, error));
    EXPECT_NE(error.find("does not fit"), std::string::npos) << error;
    EXPECT_FALSE(parseScriptValue("[1, 2", v, error));
}

TEST(ScriptLine, ValuesStayOneWordAndNestingIsBounded) {
    std::vector<std::string> w;
    std::string error;
    ASSERT_TRUE(splitScriptLine(R"(set A B c {"ref": "Canvas/Pause"} # note)", w, error)) << error;
    EXPECT_EQ(w, (std::vector<std::string>{"set", "A", "B", "c", R"({"ref": "Canvas/Pause"})"}));
    // The quoted bracket must not close the inner list.
    ASSERT_TRUE(splitScriptLine(R"(set A B c [1, [2, "]"], 3])", w, error)) << error;
    EXPECT_EQ(w.back(), R"([1, [2, "]"], 3])");
    EXPECT_FALSE(splitScriptLine("set A B c [1, 2}", w, error));
    EXPECT_FALSE(splitScriptLine("set A B c [1, 2", w, error));
    // Forty levels are refused and 32 accepted, so 32 must stay within the limit.
    EXPECT_FALSE(splitScriptLine("set A B c " + std::string(40, '[') + std::string(40, ']'), w, error));
    EXPECT_TRUE(splitScriptLine("set A B c " + std::string(32, '[') + std::string(32, ']'), w, error)) << error;
}

} // namespace
} // namespace cl
