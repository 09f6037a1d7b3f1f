/*
 * Sends events to the analytics service and checks both places they end up: the list in memory and
 * a file with one JSON object per line. Initialize has to come before the first event; after that
 * each accepted event is added to events() and, where a path is set and can be written, appended
 * to the file. The fixture points that file into its own temporary folder, and the tests read it
 * back while the service is still alive, so lines must reach the disk as events are sent. FlatJson
 * parses the lines independently of the code that wrote them.
 */
#include "platform/sdk/AnalyticsService.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Engine.h"

namespace fs = std::filesystem;
using namespace cl;
using Status = AnalyticsService::ProgressionStatus;

namespace {

// A strict reader of one flat JSON object of strings and integers: enough to prove each line is
// valid JSON and to read its fields back.
using Field = std::variant<std::string, long long>;
using Line = std::map<std::string, Field>;

// Walks the text once with the cursor i_ and throws as soon as something does not fit. For {"a":1}
// it takes the brace, reads the key, the colon and the integer, finds no comma and expects the
// closing brace. Nested objects, arrays, true and null are not supported: a value that does not
// open with a quote is read as an integer, and the conversion throws if there is none.
class FlatJson {
public:
    static Line parse(const std::string& text) {
        FlatJson p{text};
        Line out;
        p.expect('{');
        if (!p.take('}')) {
            // A comma commits the loop to another key, so {"a":1,} fails at the missing quote. If
            // a key is repeated, the later value replaces the earlier one.
            do {
                std::string key = p.string();
                p.expect(':');
                if (p.peek() == '"') out[key] = p.string();
                else out[key] = p.integer();
            } while (p.take(','));
            p.expect('}');
        }
        // The line must end with the object, so two objects run together on one line are rejected.
        if (p.i_ != text.size()) throw std::runtime_error("trailing text");
        return out;
    }

private:
    explicit FlatJson(const std::string& t) : t_(t) {}
    // Returns a zero character at the end of the text, so take and expect fail there without a
    // bounds check of their own.
    char peek() const { return i_ < t_.size() ? t_[i_] : '\0'; }
    bool take(char c) {
        if (peek() != c) return false;
        ++i_;
        return true;
    }
    void expect(char c) {
        if (!take(c)) throw std::runtime_error(std::string("expected ") + c + " at " + std::to_string(i_));
    }
    // stoll reports how many characters it used, and the cursor moves by that many: for 59} it
    // returns 59 and moves by 2. A fraction such as 1.5 stops at the point, and the caller then
    // throws.
    long long integer() {
        size_t used = 0;
        long long v = std::stoll(t_.substr(i_), &used);
        i_ += used;
        return v;
    }
    // Encodes one code point of up to four hex digits, for which three bytes are enough. U+00E9
    // takes the middle branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
    static void utf8(std::string& out, unsigned cp) {
        if (cp < 0x80) out += char(cp);
        else if (cp < 0x800) { out += char(0xc0 | (cp >> 6)); out += char(0x80 | (cp & 0x3f)); }
        else { out += char(0xe0 | (cp >> 12)); out += char(0x80 | ((cp >> 6) & 0x3f)); out += char(0x80 | (cp & 0x3f)); }
    }
    std::string string() {
        expect('"');
        std::string out;
        while (true) {
            if (i_ >= t_.size()) throw std::runtime_error("unterminated string");
            // Must be unsigned: where char is signed, UTF-8 bytes from 0x80 up would be negative
            // and be rejected below as control characters.
            const unsigned char c = static_cast<unsigned char>(t_[i_++]);
            if (c == '"') return out;
            if (c < 0x20) throw std::runtime_error("raw control character in a string");
            if (c != '\\') {
                out += char(c);
                continue;
            }
            // at() throws if the text ends right after a backslash.
            const char esc = t_.at(i_++);
            switch (esc) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': utf8(out, unsigned(std::stoul(t_.substr(i_, 4), nullptr, 16))); i_ += 4; break;
            default: throw std::runtime_error("bad escape");
            }
        }
    }
    // Only a reference, which is enough because the reader never outlives the parse call that
    // holds the text.
    const std::string& t_;
    size_t i_ = 0;
};

// A file that cannot be opened gives an empty list, so callers notice it by the line count.
std::vector<std::string> readLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class SdkAnalytics : public ::testing::Test {
protected:
    void SetUp() override {
        e.log().setEcho(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run in parallel out of each other's folder;
        // leftovers under the same name are removed below.
        dir = fs::temp_directory_path() /
              ("cl-sdk-analytics-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        file = dir / "data" / "analytics.jsonl";  // the folder does not exist yet
    }
    void TearDown() override { fs::remove_all(dir); }

    // Fills in the temporary file only if no path was set. A path set to an empty string counts as
    // set and is left alone.
    AnalyticsService& make(AnalyticsService::Settings s = {}) {
        if (!s.path) s.path = file.string();
        return e.install(std::make_unique<AnalyticsService>(e, std::move(s)));
    }

    Engine e;
    fs::path dir, file;
};

TEST_F(SdkAnalytics, EventNamesSurviveEscapingAsValidJsonLines) {
    // Each pair holds the name sent and the name expected back from the file. The one with a zero
    // byte passes its length of 9 explicitly, as the plain constructor would stop after "nul".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1.4_Level_7_C_40", "1.4_Level_7_C_40"},
        {"say \"hi\"", "say \"hi\""},
        {"back\\slash", "back\\slash"},
        {"two\nlines\r\ttab", "two\nlines\r\ttab"},
        {std::string("nul\0bell\x07", 9), std::string("nul\0bell\x07", 9)},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"bad\xff\xc3", "bad\xef\xbf\xbd\xef\xbf\xbd"},  // not UTF-8: replacement characters
    };
    AnalyticsService& a = make();
    a.Initialize();
    for (const auto& [name, readBack] : cases) a.CustomEvent(name);

    const auto lines = readLines(file);
    // Equal counts also show that the line breaks inside a name were escaped and did not split its
    // record.
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        Line l;
        ASSERT_NO_THROW(l = FlatJson::parse(lines[i]));
        EXPECT_EQ(std::get<std::string>(l.at("kind")), "custom");
        EXPECT_EQ(std::get<std::string>(l.at("name")), cases[i].second);
        // Memory keeps the original bytes, even for the invalid UTF-8 name whose file copy has
        // replacement characters.
        EXPECT_EQ(a.events()[i].name, cases[i].first);
    }
}

TEST_F(SdkAnalytics, ProgressionEventsCarryStatusNameAndScore) {
    struct Case {
        Status status;
        std::string name;
        int score;
        std::string statusText;
    };
    const Case cases[] = {
        {Status::Start, "7", 0, "start"},
        {Status::Complete, "7", 59, "complete"},
        {Status::Fail, "12", -10, "fail"},  // the clock set back gives a negative time
    };
    AnalyticsService& a = make();
    a.Initialize();
    for (const Case& c : cases) a.ProgressionEvent(c.status, c.name, c.score);

    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i]);
        const Line l = FlatJson::parse(lines[i]);
        EXPECT_EQ(std::get<std::string>(l.at("kind")), "progression");
        EXPECT_EQ(std::get<std::string>(l.at("status")), cases[i].statusText);
        EXPECT_EQ(std::get<std::string>(l.at("progression")), cases[i].name);
        // std::get throws if the field holds the other type, so the score has to be written as a
        // bare number, not a quoted one.
        EXPECT_EQ(std::get<long long>(l.at("score")), cases[i].score);
        // Progression events use the key "progression" and must not carry the "name" key of custom
        // events.
        EXPECT_EQ(l.count("name"), 0u);
        const auto& ev = a.events()[i];
        EXPECT_EQ(ev.kind, AnalyticsService::Kind::Progression);
        EXPECT_EQ(ev.status, cases[i].status);
        EXPECT_EQ(ev.progression, cases[i].name);
        EXPECT_EQ(ev.score, cases[i].score);
    }
}

// 61 frames of 20 ms add 1.22 s to the noon start, giving .220 past the first second. After the
// shift the third event is stamped an hour earlier than the second, yet the records stay in
// sending order.
TEST_F(SdkAnalytics, TimestampsFollowTheSteppedLocalClock) {
    AnalyticsService& a = make();
    a.Initialize();
    a.CustomEvent("a");
    e.frames(61, 20000);  // 1.22 s
    a.CustomEvent("b");
    e.clock().shiftLocal(-Time::toUs(3600));  // the player sets the clock back an hour
    a.CustomEvent("c");

    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 3u);
    const char* expected[] = {"2026-01-01T12:00:00.000", "2026-01-01T12:00:01.220", "2026-01-01T11:00:01.220"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::get<std::string>(FlatJson::parse(lines[i]).at("time")), expected[i]);
        EXPECT_EQ(a.events()[i].time, expected[i]);
    }
    // Times before the epoch round down, not towards zero: one unit below it falls in the previous
    // second, at .999.
    EXPECT_EQ(AnalyticsService::isoLocal(-1), "1969-12-31T23:59:59.999");
}

// The two kinds of event refuse differently: CustomEvent throws, whereas ProgressionEvent returns
// normally. Neither leaves a record or creates the file.
TEST_F(SdkAnalytics, EventsBeforeInitialiseAreRefused) {
    AnalyticsService& a = make();
    // Written as try and catch because the exact message is checked as well as the type.
    try {
        a.CustomEvent("early");
        FAIL() << "no error";
    } catch (const std::runtime_error& err) {
        EXPECT_STREQ(err.what(), "analytics service not initialised");
    }
    a.ProgressionEvent(Status::Start, "0", 0);
    EXPECT_TRUE(a.events().empty());
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(e.log().lines().size(), 1u);
    EXPECT_NE(e.log().lines()[0].find("before initialise"), std::string::npos);

    a.Initialize();
    // A repeated Initialize is counted but otherwise changes nothing: the next event is still
    // written only once.
    a.Initialize();
    EXPECT_EQ(a.initializeCount(), 2);
    a.CustomEvent("late");
    EXPECT_EQ(readLines(file).size(), 1u);
}

// The setting makes CustomEvent throw even after Initialize, leaving neither a record in memory
// nor a line in the file.
TEST_F(SdkAnalytics, FailingCustomEventsThrowAndRecordNothing) {
    AnalyticsService::Settings s;
    s.failCustomEvents = true;
    AnalyticsService& a = make(s);
    a.Initialize();
    EXPECT_THROW(a.CustomEvent("1.0_Level_3_S"), std::runtime_error);
    a.ProgressionEvent(Status::Start, "3", 0);  // progression events are unaffected
    ASSERT_EQ(a.events().size(), 1u);
    EXPECT_EQ(a.events()[0].kind, AnalyticsService::Kind::Progression);
    EXPECT_EQ(readLines(file).size(), 1u);
}

TEST_F(SdkAnalytics, AnUnwritableFileIsNamedOnceAndEventsStayInMemory) {
    fs::create_directories(dir);
    // A regular file in the place of a folder makes the path impossible for every user, which
    // removing permissions would not do for root.
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    const std::string bad = (dir / "blocker" / "analytics.jsonl").string();
    AnalyticsService::Settings s;
    s.path = bad;
    AnalyticsService& a = make(s);
    a.Initialize();
    a.CustomEvent("one");
    a.CustomEvent("two");
    a.ProgressionEvent(Status::Complete, "5", 12);
    EXPECT_EQ(a.events().size(), 3u);
    // Three writes could not succeed, but only one log line may name the path.
    ASSERT_EQ(e.log().lines().size(), 1u);
    EXPECT_NE(e.log().lines()[0].find(bad), std::string::npos);
}

TEST_F(SdkAnalytics, AFileIsAppendedToAcrossRunsAndAnEmptyPathKeepsMemoryOnly) {
    // Each pass destroys its service and engine before the next begins, like two separate runs of
    // the game. The second must add to the file, not truncate it.
    for (int run = 0; run < 2; ++run) {
        Engine local;
        local.log().setEcho(false);
        AnalyticsService::Settings s;
        s.path = file.string();
        AnalyticsService a(local, s);
        a.Initialize();
        a.CustomEvent("run" + std::to_string(run));
    }
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::get<std::string>(FlatJson::parse(lines[1]).at("name")), "run1");

    AnalyticsService::Settings memOnly;
    memOnly.path = "";
    AnalyticsService& a = e.install(std::make_unique<AnalyticsService>(e, memOnly));
    a.Initialize();
    a.CustomEvent("kept");
    EXPECT_EQ(a.events().size(), 1u);
    EXPECT_TRUE(a.path().empty());
    // Having no file by choice is not an error, so nothing is logged.
    EXPECT_TRUE(e.log().lines().empty());
}

TEST_F(SdkAnalytics, DefaultFileIsInThePlayersDataFolder) {
    // Restores the two variables whatever happens.
    struct Env {
        std::string name;
        std::optional<std::string> old;
        explicit Env(std::string n) : name(std::move(n)) {
            // Copied at once, as later setenv calls may invalidate the pointer from getenv. The
            // optional separates a variable that was unset from one that was empty.
            if (const char* v = std::getenv(name.c_str())) old = v;
        }
        // Runs on every way out of the test, so the changed variables do not leak into later tests
        // in this process.
        ~Env() {
            if (old) ::setenv(name.c_str(), old->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    } xdg("XDG_DATA_HOME"), home("HOME");

    ::setenv("XDG_DATA_HOME", "/data/me", 1);
    ::setenv("HOME", "/home/me", 1);
    EXPECT_EQ(AnalyticsService::defaultPath(), "/data/me/coachline/analytics.jsonl");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(AnalyticsService::defaultPath(), "/home/me/.local/share/coachline/analytics.jsonl");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);  // the XDG rules ignore relative paths
    EXPECT_EQ(AnalyticsService::defaultPath(), "/home/me/.local/share/coachline/analytics.jsonl");
}

} // namespace
