/*
 * Checks how parseJson turns text into a Value or a JsonTree, and how it words a refusal. The
 * success tests read back kinds, order, line numbers and decoded text; the failure tests pin the
 * line, column and reason kept in a JsonError. The last two go through the tree: a text is parsed
 * once, then toValue copies nodes out of it into a Value. Several tests reuse their result and
 * error objects, so a parse must also replace whatever the last one left there.
 */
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
    // -1000e306 is -1e309, so the digits in front have to be counted in: the exponent alone would
    // still fit a double.
    EXPECT_EQ(huge.items[1].f, -HUGE_VAL);
    EXPECT_EQ(huge.items[2].f, 0.0);

    // Unless asked to keep them, such numbers are refused where they stand.
    EXPECT_FALSE(parseJson("[1,\n -1e309]", v, err));
    EXPECT_TRUE(err.beyondDouble);
    EXPECT_EQ(err.text(), "line 2, column 2: number -1e309 is beyond the range of a double");
    EXPECT_FALSE(parseJson("[1,", v, err));
    // err still carried the flag from the call before, so a parse has to reset it.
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
        {"{\"ab\": 1, \"\\u0061b\": 2}", 1, 11, "key 'ab' given twice"},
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
    // v held the nested lists of the first parse, so the refusal must have cleared it.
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

// Texts up to eight bytes live in the tree's nodes, longer ones in the source, decoded ones in
// the tree: each must read back whole, as a key and as a value, wherever it lives.
TEST(JsonText, TheTreeReadsBackEveryTextWhateverItsLengthOrEscapes) {
    struct Case {
        std::string written, read;
    };
    // Lengths 7, 8 and 9 straddle the eight-byte limit. The two escaped ones are 13 and 14 bytes
    // as written but 8 and 9 once decoded, so the written length must not decide what is read
    // back.
    const Case cases[] = {
        {"", ""},
        {"abcdefg", "abcdefg"},
        {"abcdefgh", "abcdefgh"},
        {"abcdefghi", "abcdefghi"},
        {"\\u0061bcdefgh", "abcdefgh"},
        {"\\u0061bcdefghi", "abcdefghi"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a fairly long text with \\\"quotes\\\" in it", "a fairly long text with \"quotes\" in it"},
    };
    for (const Case& c : cases) {
        const std::string text = "{\"k\": 0,\n \"" + c.written + "\": [\"" + c.written + "\"]}";
        // text is a named local that outlives the tree, which matters because longer texts are
        // read from it.
        JsonTree tree;
        JsonError err;
        ASSERT_TRUE(parseJson(text, tree, err)) << text << ": " << err.text();
        const JsonNode& root = tree.root();
        ASSERT_EQ(root.size, 2u);
        EXPECT_EQ(tree.key(root, 1), c.read) << text;
        const JsonNode* list = tree.find(root, c.read);
        ASSERT_NE(list, nullptr) << text;
        EXPECT_EQ(list->line(), 2);
        ASSERT_EQ(list->size, 1u);
        EXPECT_EQ(tree.items(*list)[0].text(), c.read) << text;
        Value v;
        tree.toValue(root, v);
        EXPECT_EQ(v.members[1].first, c.read) << text;
        EXPECT_EQ(v.members[1].second.items[0].s, c.read) << text;
    }
}

// The scene reader fills one Value again and again from the tree: nothing of an earlier value
// may stay behind in it.
TEST(JsonText, AValueFilledAgainFromTheTreeKeepsNothingOfItsLastContents) {
    JsonTree tree;
    JsonError err;
    ASSERT_TRUE(parseJson("[{\"a\": [1, {\"b\": \"a long enough text\"}]}, \"text\", 7, 2.5, true,\n"
                          " [false, null], {\"c\": {}}, {\"a\": [\"x\"]}, [], null]",
                          tree, err))
        << err.text();
    Value reused;
    for (const JsonNode& n : tree.items(tree.root())) {
        Value fresh;
        tree.toValue(n, fresh);
        tree.toValue(n, reused);
        EXPECT_EQ(reused.kind, fresh.kind);
        EXPECT_EQ(reused.line, fresh.line);
        EXPECT_EQ(reused.toText(), fresh.toText());
        EXPECT_EQ(reused.s, fresh.s);
        EXPECT_EQ(reused.items.size(), fresh.items.size());
        EXPECT_EQ(reused.members.size(), fresh.members.size());
        // Fields the node's kind does not use are compared too: 2.5 comes right after 7, and
        // reused.i must then match a fresh Value rather than still hold the 7.
        EXPECT_EQ(reused.b, fresh.b);
        EXPECT_EQ(reused.i, fresh.i);
        EXPECT_EQ(reused.f, fresh.f);
    }
}
