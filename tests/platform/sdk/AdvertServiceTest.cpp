/*
 * Drives the advert service from an engine stepped by hand in 20 ms frames, so each wait is an
 * exact number of frames. A test initialises the service, lets the rewarded placement become
 * ready, calls Show with a handler and then steps frames until the result arrives. Closing the
 * panel and delivering the result are separate steps: the panel goes first, and the handler runs
 * from a later engine frame, not from inside Show, skipVideo or closeAd. The fixture's insideShow
 * flag guards that rule. Tests that loop over cases build a fresh engine for each one, so no time,
 * log lines or placement state carry over.
 */
#include "platform/sdk/AdvertService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace cl;
using Ads = AdvertService;
using State = Ads::PlacementState;
using Result = Ads::ShowResult;
using Outcome = Ads::AutoOutcome;

namespace {

// Whether some log line contains the fragment.
bool logHas(const Log& log, const std::string& fragment) {
    for (const auto& l : log.lines())
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

constexpr std::int64_t kFrameUs = 20000;  // 50 frames a second

class SdkAdvert : public ::testing::Test {
protected:
    void SetUp() override { e.log().setEcho(false); }

    // The engine takes ownership, so the returned reference stays usable for the rest of the test.
    Ads& make(Ads::Settings s = {}) { return e.install(std::make_unique<Ads>(e, std::move(s))); }

    // A result handler that notes each call, and whether it came from inside Show.
    struct Received {
        // The two vectors grow together: entry i of one belongs to entry i of the other.
        std::vector<Result> results;
        std::vector<std::int64_t> atUnscaledUs;
    };
    // The handler keeps a reference to r and runs frames later, so r must outlive the pending
    // result. Declare it in the test body, not in an inner block.
    Ads::ShowOptions recordInto(Received& r) {
        return {[this, &r](Result res) {
            EXPECT_FALSE(insideShow) << "result handler ran inside Show";
            r.results.push_back(res);
            r.atUnscaledUs.push_back(e.time().unscaledTimeUs);
        }};
    }
    // Raises the flag that recordInto's handler checks for the length of the call. The last check
    // needs an r with no earlier results, so use a new Received for each show.
    void show(Ads& ads, const std::string& placement, Received& r) {
        insideShow = true;
        ads.Show(placement, recordInto(r));
        insideShow = false;
        EXPECT_TRUE(r.results.empty());
    }
    // Initialise and wait (unscaled) for the rewarded video.
    void initAndWaitReady(Ads& ads) {
        // The loop below stops at 60 s of unscaled time, so a video that is never ready fails the
        // assertion and does not hang the run. That ASSERT leaves only this helper; the calling
        // test continues.
        ads.Initialize("", true);
        while (!ads.IsReady(Ads::kRewardedPlacement) && e.time().unscaledTimeUs < Time::toUs(60)) e.frame(kFrameUs);
        ASSERT_TRUE(ads.IsReady(Ads::kRewardedPlacement));
    }
    // A missing object or component gives a marker string holding the path, so a comparison fails
    // with a readable message and no null pointer is followed.
    std::string text(const char* path) const {
        GameObject* o = e.findPath(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no text at " + std::string(path) + ">";
    }
    // False both before the panel has been built and while it exists but is hidden.
    bool panelActive() const {
        GameObject* p = e.findPath("AdvertCanvas");
        return p && p->activeInHierarchy();
    }

    Engine e;
    bool insideShow = false;
};

// Runs once at normal speed and once with the time scale at 0, expecting the same frame counts for
// both.
TEST_F(SdkAdvert, RewardedVideoBecomesReadyAfterTheDelayInUnscaledTimeEvenWhenPaused) {
    for (float scale : {1.f, 0.f}) {
        SCOPED_TRACE(scale);
        Engine local;
        local.log().setEcho(false);
        local.time().timeScale = scale;
        Ads ads(local, {});
        EXPECT_EQ(ads.GetPlacementState(Ads::kRewardedPlacement), State::NotAvailable);
        EXPECT_EQ(ads.GetPlacementState(""), State::NotAvailable);
        // These 0.2 s come before Initialize and must not count towards the delay. Counted from
        // engine start, the video would be ready after 90 of the 99 frames below and the second
        // Waiting check would fail.
        local.frames(10, kFrameUs);
        ads.Initialize("1234567", false);
        EXPECT_TRUE(ads.IsReady(""));  // the default advert at once
        EXPECT_TRUE(ads.IsReady("video"));
        EXPECT_EQ(ads.GetPlacementState(Ads::kRewardedPlacement), State::Waiting);
        local.frames(99, kFrameUs);  // 1.98 s
        EXPECT_EQ(ads.GetPlacementState(Ads::kRewardedPlacement), State::Waiting);
        local.frame(kFrameUs);  // 2 s after Initialize
        EXPECT_EQ(ads.GetPlacementState(Ads::kRewardedPlacement), State::Ready);
        EXPECT_EQ(ads.GetPlacementState("interstitial"), State::NotAvailable);
        // 10 + 99 + 1 frames of 20 ms make 2.2 s of scaled time, or none when paused, which shows
        // that the scale really was in force.
        EXPECT_EQ(local.time().timeUs, scale == 0.f ? 0 : Time::toUs(2.2));
    }
}

// Each refused identifier leaves the service uninitialised, with an empty gameId and a single log
// line quoting what was passed. An accepted one logs nothing.
TEST_F(SdkAdvert, GameIdentifierMustBeSevenDigits) {
    struct Case {
        std::string id;
        bool accepted;
        std::string used;
    };
    const Case cases[] = {
        {"", true, "1234567"},  // the setting's default
        {"7654321", true, "7654321"},
        {"123456", false, ""},
        {"12345678", false, ""},
        {"12a4567", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Engine local;
        local.log().setEcho(false);
        Ads ads(local, {});
        ads.Initialize(c.id, false);
        EXPECT_EQ(ads.isInitialized(), c.accepted);
        EXPECT_EQ(ads.gameId(), c.used);
        EXPECT_EQ(local.log().lines().size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_NE(local.log().lines()[0].find("'" + c.id + "'"), std::string::npos);
        }
    }
}

// Uses autoOutcome to end the video without a player. Finish runs the full 5 s, Skip ends on the
// next frame, and Fail reports on the next frame without opening the panel.
TEST_F(SdkAdvert, RewardedVideoOutcomesAreDeliveredOnceAfterThePanelCloses) {
    struct Case {
        Outcome outcome;
        Result result;
        std::int64_t afterUs;  // from Show to the result, unscaled
        bool panelShown;
    };
    const Case cases[] = {
        {Outcome::Finish, Result::Finished, Time::toUs(5), true},
        {Outcome::Skip, Result::Skipped, 0, true},
        {Outcome::Fail, Result::Failed, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.outcome));
        Engine local;
        local.log().setEcho(false);
        local.time().timeScale = 0.f;  // a paused level: the video plays on regardless
        Ads::Settings s;
        s.autoOutcome = c.outcome;
        Ads ads(local, s);
        ads.Initialize("", false);
        // 100 frames are the 2 s the rewarded video needs to become ready.
        local.frames(100, kFrameUs);
        ASSERT_TRUE(ads.IsReady(Ads::kRewardedPlacement));

        Received r;
        const std::int64_t shownAt = local.time().unscaledTimeUs;
        insideShow = true;
        // The fixture's show() is not used here because its handler reads the clock of e, while
        // this case runs on local.
        ads.Show(Ads::kRewardedPlacement, {[&](Result res) {
                     EXPECT_FALSE(insideShow);
                     EXPECT_FALSE(ads.showing()) << "delivered before the panel closed";
                     r.results.push_back(res);
                     r.atUnscaledUs.push_back(local.time().unscaledTimeUs);
                 }});
        insideShow = false;
        EXPECT_TRUE(r.results.empty());
        EXPECT_EQ(ads.showing(), c.panelShown);
        if (c.panelShown) {
            EXPECT_EQ(ads.showingPlacement(), Ads::kRewardedPlacement);
            EXPECT_FLOAT_EQ(ads.secondsLeft(), 5.f);
        }
        // Frames run in the frame of the Show itself first: its end-of-frame hook may deliver.
        while (r.results.empty() && local.time().unscaledTimeUs - shownAt < Time::toUs(30)) local.frame(kFrameUs);
        // Another 8 s, longer than the whole video, so a second delivery would show up as an extra
        // entry in results.
        local.frames(400, kFrameUs);
        ASSERT_EQ(r.results, std::vector<Result>{c.result});
        // Showing was in the middle of a frame; the first frame after it ends at shownAt + 1 frame.
        EXPECT_EQ(r.atUnscaledUs[0], shownAt + std::max(c.afterUs, kFrameUs));
        EXPECT_FALSE(ads.showing());
        EXPECT_EQ(ads.results(), std::vector<Result>{c.result});
    }
}

// With no automatic outcome set, the player's calls decide: skipVideo during the countdown gives
// Skipped, closeAd after it gives Finished.
TEST_F(SdkAdvert, ThePlayerSkipsOrWatchesAndCloses) {
    Ads& ads = make();
    initAndWaitReady(ads);

    Received skipped;
    show(ads, Ads::kRewardedPlacement, skipped);
    e.frames(100, kFrameUs);  // 2 of 5 s
    EXPECT_TRUE(ads.showing());
    EXPECT_NEAR(ads.secondsLeft(), 3.f, 1e-4f);
    ads.skipVideo();
    EXPECT_TRUE(skipped.results.empty());  // only from the frame's end
    e.frame(kFrameUs);
    EXPECT_EQ(skipped.results, std::vector<Result>{Result::Skipped});

    Received watched;
    // The rewarded placement can be shown again right after the previous result, without a second
    // wait for readiness.
    show(ads, Ads::kRewardedPlacement, watched);
    e.frames(400, kFrameUs);  // the countdown is long over: the panel waits for the close click
    EXPECT_TRUE(ads.showing());
    // 8 s have passed on a 5 s video, so the remaining time must stop at zero and not go negative.
    EXPECT_EQ(ads.secondsLeft(), 0.f);
    EXPECT_TRUE(watched.results.empty());
    ads.closeAd();
    e.frame(kFrameUs);
    EXPECT_EQ(watched.results, std::vector<Result>{Result::Finished});
    // The second show must not call the first show's handler again.
    EXPECT_EQ(skipped.results.size(), 1u);
}

// Unlike the rewarded video, the default advert closes by itself when its time is up and then
// counts as Finished. Closing it early counts as Skipped.
TEST_F(SdkAdvert, DefaultAdvertClosesAfterItsSecondsOrAtTheClose) {
    Ads::Settings s;
    s.defaultAdSeconds = 3.f;
    Ads& ads = make(s);
    ads.Initialize("", false);

    Received timedOut;
    // No wait is needed, as the default advert is ready from Initialize. The empty name resolves
    // to "video", which showingPlacement reports.
    show(ads, "", timedOut);
    EXPECT_TRUE(ads.showing());
    EXPECT_EQ(ads.showingPlacement(), "video");
    EXPECT_TRUE(panelActive());
    // 149 frames are 2.98 s, one frame short of the 3 s limit.
    e.frames(149, kFrameUs);
    EXPECT_TRUE(ads.showing());
    e.frame(kFrameUs);  // 3 s after the frame it was shown in
    EXPECT_FALSE(ads.showing());
    EXPECT_FALSE(panelActive());
    // The frame that closes the panel also delivers the result, so no further step is needed here.
    EXPECT_EQ(timedOut.results, std::vector<Result>{Result::Finished});

    Received closed;
    show(ads, "", closed);
    ads.closeAd();  // closeable at once
    EXPECT_FALSE(ads.showing());
    e.frame(kFrameUs);
    EXPECT_EQ(closed.results, std::vector<Result>{Result::Skipped});
}

// A refused show still answers its handler with one Failed, later and not from inside Show. The
// log carries the reason, including the placement's state where there is one.
TEST_F(SdkAdvert, ShowsThatCannotPlayFailWithAReason) {
    struct Case {
        std::string name;
        Ads::Settings settings;
        bool initialise;
        std::string placement;
        std::string logged;
    };
    Ads::Settings noFill;
    noFill.forcedState = State::NoFill;
    Ads::Settings never;
    never.autoOutcome = Outcome::NeverReady;
    const Case cases[] = {
        {"before initialise", {}, false, "", "before Initialize"},
        {"unknown placement", {}, true, "interstitial", "no placement 'interstitial'"},
        {"no fill", noFill, true, Ads::kRewardedPlacement, "not ready (NoFill)"},
        {"never ready", never, true, Ads::kRewardedPlacement, "not ready (Waiting)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        local.log().setEcho(false);
        Ads ads(local, c.settings);
        if (c.initialise) ads.Initialize("", false);
        // Far beyond the 2 s delay, so the NoFill and NeverReady cases cannot pass merely by being
        // slow.
        local.frames(5000, kFrameUs);  // 100 s
        EXPECT_FALSE(ads.IsReady(c.placement));
        std::vector<Result> got;
        ads.Show(c.placement, {[&](Result r) { got.push_back(r); }});
        EXPECT_TRUE(got.empty());
        EXPECT_FALSE(ads.showing());
        // One frame more than a delivery needs, to catch a repeated one.
        local.frames(2, kFrameUs);
        EXPECT_EQ(got, std::vector<Result>{Result::Failed});
        EXPECT_TRUE(logHas(local.log(), c.logged)) << (local.log().lines().empty() ? "" : local.log().lines().back());
    }
}

TEST_F(SdkAdvert, AShowWhileAnotherIsOnScreenFailsAndAHandlerMayShowAgain) {
    Ads::Settings s;
    s.autoOutcome = Outcome::Finish;
    Ads& ads = make(s);
    initAndWaitReady(ads);

    Received first, second;
    show(ads, Ads::kRewardedPlacement, first);
    // The refusal belongs to the second show alone: its handler gets Failed, while the first video
    // stays on screen.
    show(ads, "", second);
    e.frame(kFrameUs);
    EXPECT_EQ(second.results, std::vector<Result>{Result::Failed});
    EXPECT_TRUE(ads.showing());

    // A handler that shows the next advert: that one starts, and its own result comes later.
    std::vector<Result> chained;
    bool chainedOnce = false;
    // A manual skip ends the video even though autoOutcome would have let it finish. The frame
    // after it delivers the result, which frees the service for the next Show.
    ads.skipVideo();
    e.frame(kFrameUs);
    ads.Show("", {[&](Result r) {
                 chained.push_back(r);
                 if (!chainedOnce) {
                     chainedOnce = true;
                     ads.Show("", {[&](Result r2) { chained.push_back(r2); }});
                 }
             }});
    ads.closeAd();
    e.frame(kFrameUs);
    EXPECT_EQ(chained, std::vector<Result>{Result::Skipped});
    // The outer handler ran during the last frame and its nested Show was accepted, so the service
    // had already let go of the finished advert before calling the handler.
    EXPECT_TRUE(ads.showing());
    e.frames(300, kFrameUs);
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    EXPECT_EQ(chained, (std::vector<Result>{Result::Skipped, Result::Finished}));
    EXPECT_EQ(first.results, std::vector<Result>{Result::Skipped});
}

// Goes through the engine's objects and not the service's own getters, to check what a player
// would see and click.
TEST_F(SdkAdvert, PanelIsARealCanvasThatOutlivesSceneLoadsAndItsButtonSkips) {
    // No service was installed, so the first call to of() creates one and the second must return
    // the same instance.
    Ads& ads = Ads::of(e);
    EXPECT_EQ(&Ads::of(e), &ads);
    initAndWaitReady(ads);  // in test mode
    EXPECT_EQ(e.findPath("AdvertCanvas"), nullptr);  // built on first show

    Received r;
    show(ads, Ads::kRewardedPlacement, r);
    GameObject* canvasObj = e.findPath("AdvertCanvas");
    ASSERT_NE(canvasObj, nullptr);
    // Belonging to the persistent scene is what lets the panel survive the unloadScene call
    // further down.
    EXPECT_EQ(&canvasObj->scene(), &e.persistentScene());
    Canvas* canvas = canvasObj->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->draws());
    EXPECT_EQ(canvas->sortingOrder, Ads::Settings{}.sortingOrder);
    ASSERT_NE(e.findPath("AdvertCanvas/Background")->GetComponent<Image>(), nullptr);
    EXPECT_EQ(text("AdvertCanvas/Title"), "Test video");
    EXPECT_EQ(text("AdvertCanvas/Message"), "Reward in 5 s");
    EXPECT_EQ(text("AdvertCanvas/Button/Label"), "Skip");

    // A scene replacing the open one leaves the advert on screen, counting down.
    Scene& level = e.adoptScene(std::make_unique<Scene>("level", 2, ""), true);
    e.frames(60, kFrameUs);
    e.unloadScene(level);
    e.frames(65, kFrameUs);  // 2.5 s in
    EXPECT_TRUE(panelActive());
    // 60 + 65 frames are 2.5 s, leaving 2.5 s, which the message shows as 3.
    EXPECT_EQ(text("AdvertCanvas/Message"), "Reward in 3 s");

    Button* button = e.findPath("AdvertCanvas/Button")->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // Aimed at the middle of the button's rectangle on screen; a down followed by an up makes the
    // click.
    PointerEvent press{1, button->gameObject().GetComponent<RectTransform>()->screenRect().center(), true};
    button->OnPointerDown(press);
    button->OnPointerUp(press);
    // The click hides the panel at once, while the result still waits for the next frame.
    EXPECT_FALSE(panelActive());
    EXPECT_FALSE(canvas->draws());
    EXPECT_TRUE(r.results.empty());
    e.frame(kFrameUs);
    EXPECT_EQ(r.results, std::vector<Result>{Result::Skipped});

    // Played to the end, the video waits for the close, which then pays.
    Received watched;
    show(ads, Ads::kRewardedPlacement, watched);
    // The true argument includes inactive objects, so a second, hidden canvas would be counted
    // too.
    EXPECT_EQ(e.FindObjectsOfType<Canvas>(true).size(), 1u);  // the same panel again
    EXPECT_TRUE(panelActive());
    // Exactly the 5 s countdown, after which the same button changes from Skip to Close.
    e.frames(250, kFrameUs);
    EXPECT_EQ(text("AdvertCanvas/Message"), "Reward earned");
    EXPECT_EQ(text("AdvertCanvas/Button/Label"), "Close");
    // The button pointer and the press position from the first show still apply because the panel
    // was reused.
    button->OnPointerDown(press);
    button->OnPointerUp(press);
    e.frame(kFrameUs);
    EXPECT_EQ(watched.results, std::vector<Result>{Result::Finished});
}

} // namespace
