/*
 * Checks the services an app asks of its platform: opening links, network and memory information,
 * the sleep time-out and quitting. Most tests pass Settings to make(), call the service and then
 * compare its return value with its recorded state and the engine's log. Links are only recorded
 * by default; a test that wants a real process sets both opener and openLinks. Files standing in
 * for the opener and for the system's memory report live in a folder made for each test.
 */
#include "platform/sdk/AppServices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Engine.h"

namespace fs = std::filesystem;
using namespace cl;

namespace {

// Whether some log line contains the fragment.
bool logHas(const Log& log, const std::string& fragment) {
    for (const auto& l : log.lines())
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

// A fresh folder per test, removed afterwards.
class SdkAppServices : public ::testing::Test {
protected:
    void SetUp() override {
        e.log().setEcho(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps simultaneous runs apart. The folder is created here because tests
        // write files into it before they use the service.
        dir = fs::temp_directory_path() /
              ("cl-sdk-app-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    AppServices& make(AppServices::Settings s) { return e.install(std::make_unique<AppServices>(e, std::move(s))); }

    // A missing file reads as an empty string, so the comparison fails without an exception.
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    Engine e;
    fs::path dir;
};

TEST_F(SdkAppServices, OnlyWebAndStoreLinksAreOpenedAndHeadlessOnlyRecordsThem) {
    struct Case {
        std::string url;
        bool opened;
    };
    // Accepted links need one of three schemes, matched without regard to case, followed by
    // something more and with no whitespace anywhere.
    const Case cases[] = {
        {"https://example.com/page?a=1&b=2", true},
        {"http://example.com", true},
        {"market://details?id=com.coachline.game", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"", false},                      // the menu's empty links
        {"https://", false},              // a scheme and nothing else
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/x", false},
        {"https://example.com/; rm -rf /", false},  // whitespace never belongs in a link
        {"https://example.com/\nrm", false},
        {"--help", false},
    };
    AppServices& app = make({});
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared for each case, so the single line expected below belongs to this link.
        e.log().clear();
        EXPECT_EQ(app.OpenURL(c.url), c.opened);
        ASSERT_EQ(e.log().lines().size(), 1u);
        if (c.opened) {
            EXPECT_EQ(e.log().lines()[0], "OpenURL: " + c.url);
            expected.push_back(c.url);
        } else {
            std::string shown = c.url;
            // The log shows a line break as a question mark, which keeps a refused link on one log
            // line.
            std::replace(shown.begin(), shown.end(), '\n', '?');
            EXPECT_NE(e.log().lines()[0].find("refused '" + shown + "'"), std::string::npos) << e.log().lines()[0];
        }
    }
    // Holds the accepted links only, unchanged and in the order of the calls.
    EXPECT_EQ(app.openedLinks(), expected);
}

TEST_F(SdkAppServices, OpenerGetsTheLinkAsOneArgumentWithNoShellInBetween) {
    // The opener records how many arguments it got and the first one verbatim.
    const fs::path opener = dir / "opener";
    {
        // The inner block closes the stream before the script is started: its text must be on
        // disk, and Linux refuses to execute a file that is still open for writing.
        std::ofstream out(opener);
        out << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.out\"\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    const fs::path marker = dir / "pwned";
    // Uses ${IFS} where a shell command would have a space, since a link with whitespace would be
    // refused before reaching the opener. If a shell expanded this text, the marker file would
    // appear.
    const std::string url = "https://x.test/?q=$(touch${IFS}" + marker.string() + ")&r=`touch${IFS}" +
                            marker.string() + "`;x|y&z>" + marker.string();

    AppServices::Settings s;
    s.opener = opener.string();
    s.openLinks = true;
    AppServices& app = make(s);
    ASSERT_TRUE(app.OpenURL(url));
    // Waits for the opener to exit; without this, its output file might not be written yet when it
    // is read below.
    app.reapOpeners(true);

    // An argument count of 1, then the link character for character.
    EXPECT_EQ(slurp(opener.string() + ".out"), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(app.openedLinks(), std::vector<std::string>{url});
}

TEST_F(SdkAppServices, AnOpenerThatCannotStartIsReportedNotRecorded) {
    AppServices::Settings s;
    s.opener = (dir / "no-such-opener").string();
    s.openLinks = true;
    AppServices& app = make(s);
    // The failure to start is known before OpenURL returns, so the caller gets false and the link
    // is not recorded.
    EXPECT_FALSE(app.OpenURL("https://example.com"));
    EXPECT_TRUE(app.openedLinks().empty());
    EXPECT_TRUE(logHas(e.log(), "could not start '" + s.opener + "'"));
}

TEST_F(SdkAppServices, SettingsReadBack) {
    AppServices::Settings s;
    s.reachability = NetworkReachability::NotReachable;
    s.version = "1.4";
    s.systemMemoryMB = 1048;
    AppServices& app = make(s);
    EXPECT_EQ(app.internetReachability(), NetworkReachability::NotReachable);
    // A value set at run time replaces the one from the settings.
    app.setInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(app.version(), "1.4");
    EXPECT_EQ(app.systemMemorySize(), 1048);
}

// The file gives kB and the service returns MB: 2097152 / 1024 = 2048 and 1073152 / 1024 = 1048.
// MemTotal need not be the first line. If it is absent or has no number, the size is 0 and the log
// names the file.
TEST_F(SdkAppServices, MemorySizeComesFromMeminfoWhenNotSet) {
    struct Case {
        std::string content;
        int mb;
        bool logged;
    };
    const Case cases[] = {
        {"MemTotal:        2097152 kB\nMemFree: 1 kB\n", 2048, false},
        {"MemFree: 1 kB\nMemTotal: 1073152 kB\n", 1048, false},
        {"MemTotal: lots\n", 0, true},
        {"Nothing here\n", 0, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Engine local;
        local.log().setEcho(false);
        const fs::path file = dir / ("meminfo" + std::to_string(n++));
        std::ofstream(file) << c.content;
        AppServices::Settings s;
        s.meminfoPath = file.string();
        AppServices app(local, s);
        EXPECT_EQ(app.systemMemorySize(), c.mb);
        EXPECT_EQ(logHas(local.log(), file.string()), c.logged);
    }
    // The machine's own reading is a real size.
    EXPECT_GT(make({}).systemMemorySize(), 0);
}

TEST_F(SdkAppServices, SleepTimeoutTakesSecondsAndTheTwoSpecialValues) {
    AppServices& app = make({});
    EXPECT_EQ(app.sleepTimeout(), AppServices::kSystemSetting);
    app.setSleepTimeout(AppServices::kNeverSleep);
    EXPECT_EQ(app.sleepTimeout(), -1);
    app.setSleepTimeout(30);
    EXPECT_EQ(app.sleepTimeout(), 30);
    // A negative number that is not one of the special values is logged and ignored, leaving the
    // earlier 30 in force.
    app.setSleepTimeout(-7);
    EXPECT_EQ(app.sleepTimeout(), 30);
    EXPECT_TRUE(logHas(e.log(), "sleep time-out -7"));
}

TEST_F(SdkAppServices, QuitAsksTheEngineAndBackIsEscapeForOneFrame) {
    AppServices& app = AppServices::of(e);
    EXPECT_EQ(&AppServices::of(e), &app);
    EXPECT_FALSE(e.quitRequested());
    // Quit only raises a request on the engine, which still runs frames afterwards, as the rest of
    // this test does.
    app.Quit();
    EXPECT_TRUE(e.quitRequested());
    EXPECT_TRUE(e.log().lines().empty());

    // A tap queued between frames is seen during the next frame and is gone in the one after.
    e.input().tapKey("Escape");
    e.frame(20000);
    EXPECT_TRUE(backPressed(e));
    e.frame(20000);
    EXPECT_FALSE(backPressed(e));
}

} // namespace
