// The start scene: where every launch and every way back from a level goes first.
#include <gtest/gtest.h>

#include "menus/Unlockingfreeroam.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/AppServices.h"
#include "support/LevelFixture.h"

using namespace cl;

namespace {

// Replaces the fixture's session with one that begins at scene 0, so each test decides the device
// memory and the stored keys before the scene's frames run.
class Start : public test::GameSession {
protected:
    void launch(int memoryMb = 4096, const std::function<void(PrefsStore&)>& seed = {}) {
        Settings s = settings();
        s.scene = "0";
        s.memoryMb = memoryMb;
        session = std::make_unique<Session>(s);
        std::string err;
        ASSERT_TRUE(session->start(err)) << err;
        // The store belongs to the session, so seeding has to wait for start(); it comes before
        // the three frames so that they run with the seeded keys in place.
        if (seed) seed(store());
        frames(3);
    }
    // Counts exact matches of kind, status and progression name, so a test can tell one report
    // from a repeated one.
    int reports(const std::string& progression, AnalyticsService::ProgressionStatus status) {
        int n = 0;
        for (const auto& ev : AnalyticsService::of(e()).events())
            if (ev.kind == AnalyticsService::Kind::Progression && ev.status == status && ev.progression == progression)
                ++n;
        return n;
    }
};

TEST_F(Start, TheFirstLaunchGoesToTheLessonAndLaterOnesToTheMenu) {
    launch();
    // The branch rests on FIRSTTIME: absent, the scene leads to 43 and the key is set; on the next
    // pass it is present and the scene leads to 1.
    EXPECT_EQ(e().scenes().activeSceneIndex(), 43);
    EXPECT_EQ(store().GetInt("FIRSTTIME"), 1);
    EXPECT_FALSE(store().HasKey("FirstTime"));  // the menu's own key is another one
    e().scenes().LoadScene(0);
    frames(4);
    EXPECT_EQ(e().scenes().activeSceneIndex(), 1);
}

TEST_F(Start, KeepsTheDisplayAwake) {
    launch();
    EXPECT_EQ(AppServices::of(e()).sleepTimeout(), AppServices::kNeverSleep);
}

// earlierFlag writes IsLowEnd before the scene's frames; wantFlag says whether the key should
// exist afterwards.
struct MemoryCase {
    const char* name;
    int memoryMb;
    bool earlierFlag;
    bool wantFlag;
};
// GoogleTest finds this overload by argument type and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }
class StartMemory : public Start, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(StartMemory, RecordsALowMemoryDevice) {
    const MemoryCase& c = GetParam();
    launch(c.memoryMb, [&](PrefsStore& s) {
        if (c.earlierFlag) s.SetInt("IsLowEnd", 1);
    });
    // HasKey is checked first because a device with enough memory leaves the key absent, not
    // stored as 0.
    EXPECT_EQ(store().HasKey("IsLowEnd"), c.wantFlag);
    if (c.wantFlag) {
        EXPECT_EQ(store().GetInt("IsLowEnd"), 1);
    }
}

// The limit is inclusive: 1048 is flagged and 1049 is not. The 8192 case shows that ample memory
// does not remove a flag stored earlier. Test names may hold only letters, digits and underscores,
// so the case names have no spaces.
INSTANTIATE_TEST_SUITE_P(Start, StartMemory,
                         ::testing::Values(MemoryCase{"Exactly1048", 1048, false, true},
                                           MemoryCase{"Below", 512, false, true},
                                           MemoryCase{"Just1049", 1049, false, false},
                                           MemoryCase{"EarlierFlagStays", 8192, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Start, EveryPassReportsTheSceneAgain) {
    // With FIRSTTIME already set, the first pass takes the same branch as the second, and the two
    // differ only in their count of reports.
    launch(4096, [](PrefsStore& s) { s.SetInt("FIRSTTIME", 1); });
    using S = AnalyticsService::ProgressionStatus;
    EXPECT_EQ(reports("0", S::Start), 1);
    EXPECT_EQ(reports("0", S::Complete), 1);
    e().scenes().LoadScene(0);
    frames(4);
    EXPECT_EQ(reports("0", S::Start), 2);
    EXPECT_EQ(reports("0", S::Complete), 2);
}

TEST_F(Start, UnlockingSetsTheKeyTheSceneNames) {
    launch();
    GameObject& o = e().createObject("Gate");
    auto& u = o.AddComponent<Unlockingfreeroam>();
    u.unlock = "FreeRoam";
    u.UnLocking();
    EXPECT_EQ(store().GetInt("FreeRoam"), 1);
    // A key of any text is only a name to the store.
    u.unlock = "x'); DROP TABLE prefs; --";
    // UnLocking reads the key at the moment of the call, so one component can unlock several keys
    // in turn, and those set earlier keep their value.
    u.UnLocking();
    EXPECT_EQ(store().GetInt("x'); DROP TABLE prefs; --"), 1);
    EXPECT_EQ(store().GetInt("FreeRoam"), 1);
    u.unlock.clear();
    u.UnLocking();
    EXPECT_TRUE(e().log().contains("Unlockingfreeroam: no key to unlock on 'Gate'"));
}

} // namespace
