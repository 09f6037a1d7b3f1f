/*
 * Checks what Log stores for a line: control bytes as \x escapes, long lines cut with a count of
 * the bytes lost, and old lines dropped unless keepAll() is set. Echo is off throughout, so the
 * tests read only the stored lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"

using namespace cl;

TEST(Log, ControlBytesAreEscapedNotEchoedRaw) {
    struct Case {
        std::string in, shown;
    };
    // The entry with a zero byte passes its length, 8, because a string built from the bare
    // literal would end at that byte.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"two\nlines", "two\\x0alines"},
        {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"tab\tand del\x7f", "tab\\x09and del\\x7f"},
        {"caf\xc3\xa9 \xe2\x80\xa6", "caf\xc3\xa9 \xe2\x80\xa6"},  // UTF-8 text stays as it is
    };
    for (const Case& c : cases) {
        Log log;
        log.setEcho(false);
        log.line(c.in);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], c.shown);
    }
}

TEST(Log, LongLinesAreCutAndSayHowMuch) {
    Log log;
    log.setEcho(false);
    log.line(std::string(Log::kMaxLineBytes + 500, 'x'));
    const std::string& l = log.lines()[0];
    // The note comes on top of the limit, so a stored line can be longer than kMaxLineBytes.
    EXPECT_EQ(l, std::string(Log::kMaxLineBytes, 'x') + " ... (500 more bytes)");
}

TEST(Log, KeepsTheLatestLinesUnlessToldToKeepAll) {
    Log bounded, all;
    bounded.setEcho(false);
    all.setEcho(false);
    all.keepAll();
    const size_t n = 2 * Log::kDefaultKept;
    for (size_t i = 0; i < n; ++i) {
        bounded.line("line " + std::to_string(i));
        all.line("line " + std::to_string(i));
    }
    EXPECT_GE(bounded.lines().size(), Log::kDefaultKept);
    // The log may run up to half over its nominal size, so the count is checked as a range.
    EXPECT_LE(bounded.lines().size(), Log::kDefaultKept * 3 / 2);
    EXPECT_EQ(bounded.lines().back(), "line " + std::to_string(n - 1));
    EXPECT_FALSE(bounded.contains("line 0"));
    EXPECT_EQ(all.lines().size(), n);
    EXPECT_TRUE(all.contains("line 0"));
}
