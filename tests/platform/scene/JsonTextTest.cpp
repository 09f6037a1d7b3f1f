#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/JsonText.h"

using namespace cl;

TEST(JsonText, ReadsEveryKindWithItsLineInFileOrder) {
    Value v;
    JsonError err;
    ASSERT_TRUE(parseJson("\xEF\xBB\xBF{\"z\": 1,\n \"a\": [true, null, -0.5e1, \"\\u00e9\\ud83d\\ude8c\\n\"],\n"
                          " \"big\": 18446744073709551616, \"tiny\": 1e-400, \"huge\": [1e309, -1000e306, 0.0001e-400]}",
                          v, err, true))
        << err.text();
    ASSERT_EQ(v.kind, Value::Kind::Object);
    ASSERT_EQ(v.members.size(), 5u);
    EXPECT_EQ(v.members[0].first, "z") << "members keep the order of the file";
    const Value& a = *v.find("a");
    EXPECT_EQ(a.line, 2);
    ASSERT_EQ(a.items.size(), 4u);
    EXPECT_TRUE(a.items[0].b);
    EXPECT_EQ(a.items[1].kind, Value::Kind::Null);
    EXPECT_DOUBLE_EQ(a.items[2].f, -5.0);
    EXPECT_EQ(a.items[3].s, "\xC3\xA9\xF0\x9F\x9A\x8C\n");
    EXPECT_EQ(v.find("big")->kind, Value::Kind::Float) << "an integer past 64 bits is a number";
    EXPECT_EQ(v.find("big")->line, 3);
    EXPECT_EQ(v.find("tiny")->f, 0.0) << "underflow reads as zero";
    const Value& huge = *v.find("huge");
    EXPECT_EQ(huge.items[0].f, HUGE_VAL) << "beyond a double: left for the decoders to refuse";
    EXPECT_EQ(huge.items[1].f, -HUGE_VAL);
    EXPECT_EQ(huge.items[2].f, 0.0);

    // Unless asked to keep them, such numbers are refused where they stand.
    EXPECT_FALSE(parseJson("[1,\n -1e309]", v, err));
    EXPECT_TRUE(err.beyondDouble);
    EXPECT_EQ(err.text(), "line 2, column 2: number -1e309 is beyond the range of a double");
    EXPECT_FALSE(parseJson("[1,", v, err));
    EXPECT_FALSE(err.beyondDouble);
}

TEST(JsonText, BadTextIsRefusedWithLineColumnAndReason) {
    struct Case {
        std::string text;
        int line, column;
        const char* mentions;
    };
    const std::string deep(kMaxJsonDepth + 1, '[');
    const Case cases[] = {
        {deep, 1, kMaxJsonDepth + 1, "nested deeper than"},
        {"{\"a\": 1, \"a\": 2}", 1, 10, "key 'a' given twice"},
        {"{\"a\" 1}", 1, 6, "expected ':'"},
        {"[1,]", 1, 4, "expected a value"},
        {"[01]", 1, 3, "may not start with 0"},
        {"\"a\nb\"", 1, 3, "control character"},
        {"\"\xC0\xAF\"", 1, 2, "invalid UTF-8"},
        {"\"\\ud800\"", 1, 8, "lone surrogate"},
        {"\"\\q\"", 1, 3, "unknown escape"},
        {"[1] 2", 1, 5, "after the end"},
        {"", 1, 1, "unexpected end of text"},
        {"nul", 1, 1, "invalid literal"},
        {"[NaN]", 1, 2, "unexpected character 'N'"},
    };
    for (const Case& c : cases) {
        Value v;
        JsonError err;
        EXPECT_FALSE(parseJson(c.text, v, err)) << c.text;
        EXPECT_EQ(err.line, c.line) << c.text << ": " << err.text();
        EXPECT_EQ(err.column, c.column) << c.text << ": " << err.text();
        EXPECT_NE(err.what.find(c.mentions), std::string::npos) << c.text << ": " << err.text();
    }
}

TEST(JsonText, NestingAtTheLimitIsReadAndFarBeyondItDoesNotOverflowTheStack) {
    Value v;
    JsonError err;
    const std::string atLimit = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    EXPECT_TRUE(parseJson(atLimit, v, err)) << err.text();
    const std::string huge = std::string(50000, '[') + std::string(50000, ']');
    EXPECT_FALSE(parseJson(huge, v, err));
    EXPECT_NE(err.what.find("nested deeper than"), std::string::npos);
    EXPECT_EQ(v.kind, Value::Kind::Null) << "a refused text leaves nothing half read";
}

TEST(JsonText, AnObjectWithManyKeysStillFindsARepeat) {
    std::string text = "{";
    for (int n = 0; n < 5000; ++n) text += "\"k" + std::to_string(n) + "\": 0, ";
    Value v;
    JsonError err;
    EXPECT_TRUE(parseJson(text + "\"last\": 1}", v, err)) << err.text();
    EXPECT_FALSE(parseJson(text + "\"k4321\": 1}", v, err));
    EXPECT_NE(err.what.find("'k4321' given twice"), std::string::npos) << err.text();
}
