/*
 * Tests LightController on the coach from CoachRig, in 10 ms frames: indicator state, blinking,
 * headlights and sounds. A press changes the state and the pictures at once, while the lamps wait
 * for a repeating blink that counts game time from the controller's start. Sounds are child
 * objects of the coach, each held in a source reference that turns false once its object is
 * destroyed. Tests therefore run one frame first, so that the controller has started, and another
 * where a removal must be completed before a reference is read.
 */
#include <gtest/gtest.h>

#include "signalling/CoachRig.h"

namespace cl::test {
namespace {

// ---- indicator state machine ------------------------------------------------------------------

struct PressCase {
    // One row: the presses made in order and what must hold after the last of them.
    const char* presses;  // L left, R right, H hazard, T TurnOffIndicator
    IndState state;
    bool leftImg, rightImg, doubleImg;
};

class IndicatorPresses : public ::testing::TestWithParam<PressCase> {};

TEST_P(IndicatorPresses, EndInTheStateAndPicturesOfTheLastPress) {
    const PressCase& pc = GetParam();
    CoachRig r;
    r.frames(1);
    // No frame runs between presses or before the checks, so the blink can't light a lamp in the
    // meantime.
    for (const char* p = pc.presses; *p; ++p) {
        switch (*p) {
        case 'L': r.lights->leftIndOn(); break;
        case 'R': r.lights->rightIndOn(); break;
        case 'H': r.lights->doubleIndicators(); break;
        case 'T': r.lights->TurnOffIndicator(); break;
        }
    }
    EXPECT_EQ(r.lights->indicatorState, pc.state);
    // The three flags must agree with the state, and at most one of them is true.
    EXPECT_EQ(r.lights->isLeft, pc.state == IndState::LeftInd);
    EXPECT_EQ(r.lights->isRight, pc.state == IndState::RightInd);
    EXPECT_EQ(r.lights->isDouble, pc.state == IndState::DoubleInd);
    EXPECT_EQ(r.leftImg->activeSelf(), pc.leftImg);
    EXPECT_EQ(r.rightImg->activeSelf(), pc.rightImg);
    EXPECT_EQ(r.doubleImg->activeSelf(), pc.doubleImg);
    // The dashboard hazard lamp follows the double picture.
    EXPECT_EQ(r.dash->activeSelf(), pc.doubleImg);
    // Every toggle restarts the blink dark.
    EXPECT_TRUE(r.dark(r.left));
    EXPECT_TRUE(r.dark(r.right));
}

// Pressing the active side again ends in None, and pressing another one switches over directly.
// TurnOffIndicator cancels left or right but leaves the hazard lights on, as HT shows. The presses
// also form the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    LightController, IndicatorPresses,
    ::testing::Values(PressCase{"L", IndState::LeftInd, true, false, false},
                      PressCase{"LR", IndState::RightInd, false, true, false},
                      PressCase{"LL", IndState::None, false, false, false},
                      PressCase{"RR", IndState::None, false, false, false},
                      PressCase{"H", IndState::DoubleInd, false, false, true},
                      PressCase{"HH", IndState::None, false, false, false},
                      PressCase{"HT", IndState::DoubleInd, false, false, true},
                      PressCase{"HL", IndState::LeftInd, true, false, false},
                      PressCase{"RH", IndState::DoubleInd, false, false, true},
                      PressCase{"LT", IndState::None, false, false, false},
                      PressCase{"LRT", IndState::None, false, false, false},
                      PressCase{"T", IndState::None, false, false, false}),
    [](const auto& info) { return std::string("Press") + info.param.presses; });

// ---- blink ------------------------------------------------------------------------------------

TEST(LightControllerBlink, FirstBlinkOneSecondAfterStartThenPointThreeLitPointThreeDark) {
    CoachRig r;
    r.frames(1);
    const std::int64_t t0 = r.e.time().timeUs;  // Start ran in this frame
    r.lights->leftIndOn();
    struct Sample {
        std::int64_t at;
        bool lit;
    };
    // Samples lie on each change and one frame before it: dark at 0.99 s, lit at 1.00, still lit
    // at 1.29, dark at 1.30. The cycle then repeats after 0.6 s.
    for (Sample s : {Sample{990000, false}, Sample{1000000, true}, Sample{1290000, true}, Sample{1300000, false},
                     Sample{1590000, false}, Sample{1600000, true}, Sample{1890000, true}, Sample{1900000, false}}) {
        r.until(t0 + s.at);
        EXPECT_EQ(r.lit(r.left), s.lit) << "at +" << s.at << " us";
        // The picture comes on with the press and then blinks with the lamps.
        EXPECT_EQ(r.leftImg->activeSelf(), s.lit || s.at < 1000000) << "at +" << s.at << " us";
        // The other side must stay out of the blink.
        EXPECT_TRUE(r.dark(r.right));
    }
}

TEST(LightControllerBlink, HazardBlinksBothSidesAndTheDashboardTogether) {
    CoachRig r;
    r.frames(1);
    const std::int64_t t0 = r.e.time().timeUs;
    r.lights->doubleIndicators();
    r.until(t0 + 1000000);
    EXPECT_TRUE(r.lit(r.left));
    EXPECT_TRUE(r.lit(r.right));
    // The dashboard lamp and picture have been on since the press, so it is the dark check at 1.3
    // s that proves they blink.
    EXPECT_TRUE(r.dash->activeSelf());
    EXPECT_TRUE(r.doubleImg->activeSelf());
    r.until(t0 + 1300000);
    EXPECT_TRUE(r.dark(r.left));
    EXPECT_TRUE(r.dark(r.right));
    EXPECT_FALSE(r.dash->activeSelf());
    EXPECT_FALSE(r.doubleImg->activeSelf());
}

TEST(LightControllerBlink, RightIndicatorBlinksOnItsOwnLamps) {
    CoachRig r;
    r.frames(1);
    const std::int64_t t0 = r.e.time().timeUs;
    r.lights->rightIndOn();
    r.until(t0 + 1000000);
    EXPECT_TRUE(r.lit(r.right));
    r.until(t0 + 1300000);
    EXPECT_TRUE(r.dark(r.right));
    EXPECT_FALSE(r.rightImg->activeSelf());
    // The second cycle, 0.6 s after the first lighting.
    r.until(t0 + 1600000);
    EXPECT_TRUE(r.lit(r.right));
    EXPECT_TRUE(r.dark(r.left));
}

TEST(LightControllerBlink, IdleBlinkRedarkensStrayLamps) {
    CoachRig r;
    r.frames(1);
    const std::int64_t t0 = r.e.time().timeUs;
    // Switched on without going through the controller, with no indicator active. The blink at 1 s
    // must put them out, so it has work to do even in None.
    r.left[1]->SetActive(true);
    r.dash->SetActive(true);
    r.until(t0 + 1000000);
    EXPECT_TRUE(r.dark(r.left));
    EXPECT_FALSE(r.dash->activeSelf());
}

TEST(LightControllerBlink, FreezesInItsPhaseAtTimeScaleZero) {
    CoachRig r;
    r.frames(1);
    const std::int64_t t0 = r.e.time().timeUs;
    r.lights->leftIndOn();
    r.until(t0 + 1100000);  // lit since +1.0 s
    ASSERT_TRUE(r.lit(r.left));
    r.e.time().timeScale = 0.f;
    // Long enough for five cycles if the blink counted frames or real time.
    r.frames(300);  // three seconds of frames, no game time
    EXPECT_TRUE(r.lit(r.left));
    r.e.time().timeScale = 1.f;
    // The phase goes on from where it stopped: 1.10 s plus 0.19 s is 1.29 s, the last lit frame.
    r.frames(19);  // 0.19 s more of game time: +1.29 s
    EXPECT_TRUE(r.lit(r.left));
    r.frames(1);  // +1.30 s
    EXPECT_TRUE(r.dark(r.left));
}

// ---- headlights -------------------------------------------------------------------------------

TEST(LightControllerHeadlights, ToggleLampsAndPictureTogether) {
    CoachRig r;
    r.frames(1);
    EXPECT_FALSE(r.lights->isLightOn);
    // Lamps and picture are checked with no frame in between, so a toggle must act at once and not
    // wait for the blink.
    r.lights->frontLightsToggle();
    EXPECT_TRUE(r.lights->isLightOn);
    EXPECT_TRUE(r.head->activeSelf());
    EXPECT_TRUE(r.fullImg->activeSelf());
    r.lights->frontLightsToggle();
    EXPECT_FALSE(r.lights->isLightOn);
    EXPECT_FALSE(r.head->activeSelf());
    EXPECT_FALSE(r.fullImg->activeSelf());
}

// ---- sounds -----------------------------------------------------------------------------------

TEST(LightControllerSounds, MadeAsPlayingThreeDimensionalChildrenAtTheVehicle) {
    CoachRig r;
    // Away from the origin, so that the position check below can tell a sound placed at the coach
    // from one left at the default place.
    r.coach->transform().setPosition({4.f, 0.f, -7.f});
    r.frames(1);
    r.lights->playHornSound();
    auto horns = r.sounds("hornSound");
    ASSERT_EQ(horns.size(), 1u);
    AudioSource* h = horns[0];
    EXPECT_EQ(h->clip, r.lights->hornClip);
    EXPECT_FLOAT_EQ(h->minDistance, 5.f);
    EXPECT_FLOAT_EQ(h->volume, 1.f);
    EXPECT_FLOAT_EQ(h->spatialBlend, 1.f);
    // A looping source doesn't end by itself, so the horn's removal after one clip length, tested
    // next, has to be timed.
    EXPECT_TRUE(h->loop);
    EXPECT_TRUE(h->isPlaying());
    EXPECT_EQ(h->gameObject().parent(), r.coach);
    EXPECT_EQ(h->gameObject().transform().position(), glm::vec3(4.f, 0.f, -7.f));
    EXPECT_EQ(r.lights->hornSource, h);
}

TEST(LightControllerSounds, OneHornAtATimeUntilItsClipEnds) {
    CoachRig r;
    r.frames(1);
    r.lights->playHornSound();
    r.frames(1);
    // Ignored, because the first horn is still there.
    r.lights->playHornSound();
    EXPECT_EQ(r.sounds("hornSound").size(), 1u);
    const auto len = Time::toUs(r.lights->hornClip->length());
    // One frame beyond the clip's length, counted from after the first press, so the removal is
    // complete when checked.
    r.until(r.e.time().timeUs + len + Rig::kFrameUs);
    EXPECT_TRUE(r.sounds("hornSound").empty());
    // The cleared reference is what lets the next press make a new horn.
    EXPECT_FALSE(r.lights->hornSource);
    r.lights->playHornSound();
    EXPECT_EQ(r.sounds("hornSound").size(), 1u);
}

TEST(LightControllerSounds, RadioRotatesThroughFiveMessagesAndBackToTheFirst) {
    CoachRig r;
    r.frames(1);
    std::vector<std::shared_ptr<AudioClip>> played;
    // Six rounds for five clips, so the last one shows the return to the first.
    for (int i = 0; i < 6; ++i) {
        r.lights->playRadioChatter();
        ASSERT_TRUE(r.lights->radioChatter);
        played.push_back(r.lights->radioChatter->clip);
        r.lights->playRadioChatter();  // while it plays: no second message, counter unmoved
        // Waits until the message is gone; otherwise the next round's call would be ignored and
        // the order would shift.
        r.until(r.e.time().timeUs + Time::toUs(played.back()->length()) + Rig::kFrameUs);
        EXPECT_FALSE(r.lights->radioChatter);
    }
    const std::vector<std::shared_ptr<AudioClip>> want{r.radio[0], r.radio[1], r.radio[2], r.radio[3], r.radio[4],
                                                       r.radio[0]};
    EXPECT_EQ(played, want);
}

TEST(LightControllerSounds, WiperSoundTogglesOnAndOff) {
    CoachRig r;
    r.frames(1);
    r.lights->playWiperSound();
    ASSERT_EQ(r.sounds("windShieldSound").size(), 1u);
    // Two seconds of frames. The wiper sound stays until the second call removes it.
    r.frames(200);  // looping, not timed out
    EXPECT_EQ(r.sounds("windShieldSound").size(), 1u);
    r.lights->playWiperSound();
    // True at once, since sounds() leaves out objects whose destruction has been requested. The
    // reference needs the following frame to clear.
    EXPECT_TRUE(r.sounds("windShieldSound").empty());
    r.frames(1);
    EXPECT_FALSE(r.lights->windShieldSource);
}

TEST(LightControllerSounds, IndicatorTicksFromTheFirstLitModeUntilNone) {
    CoachRig r;
    r.frames(1);
    r.lights->leftIndOn();
    ASSERT_EQ(r.sounds("indicatorSound").size(), 1u);
    AudioSource* tick = r.sounds("indicatorSound")[0];
    r.lights->rightIndOn();  // switching over keeps the same ticking
    r.lights->doubleIndicators();
    // Compares pointers, so a tick sound that was stopped and made again would fail even though
    // the count is still one.
    EXPECT_EQ(r.sounds("indicatorSound"), std::vector<AudioSource*>{tick});
    // A second hazard press leads to None, which ends the ticking.
    r.lights->doubleIndicators();
    EXPECT_TRUE(r.sounds("indicatorSound").empty());
    r.frames(1);
    EXPECT_FALSE(r.lights->indicatorSource);
}

TEST(LightControllerSounds, ReverseAndBrakeKeepOneSilentSourceEach) {
    CoachRig r;
    r.frames(1);
    // Repeated calls in separate frames, as if a control were held, must find the existing source
    // and not add another.
    for (int i = 0; i < 3; ++i) {
        r.lights->playReverseSound();
        r.lights->playBrakeSound();
        r.frames(1);
    }
    ASSERT_EQ(r.sounds("reverseSound").size(), 1u);
    ASSERT_EQ(r.sounds("brakeSound").size(), 1u);
    // Both sources are made at volume 0, so calling the play methods makes nothing audible by
    // itself.
    EXPECT_FLOAT_EQ(r.sounds("reverseSound")[0]->volume, 0.f);
    EXPECT_FLOAT_EQ(r.sounds("brakeSound")[0]->volume, 0.f);
    EXPECT_EQ(r.lights->reverseSource, r.sounds("reverseSound")[0]);
    r.frames(500);  // looping: they stay
    EXPECT_EQ(r.sounds("reverseSound").size(), 1u);
}

TEST(LightControllerSounds, ParkChimeRestartsAndLightClickPlaysOnce) {
    CoachRig r;
    r.frames(1);
    r.lights->playParkSound();
    // A raw pointer, because parkSource is about to refer to the second chime. It may be used
    // until the next frame, when the old source is removed.
    AudioSource* first = r.lights->parkSource.get();
    r.frames(1);
    // Unlike the horn, a second call replaces the chime that is playing: the old one stops
    // immediately and the new one takes over the reference.
    r.lights->playParkSound();
    EXPECT_FALSE(first->isPlaying());
    r.frames(1);
    EXPECT_NE(r.lights->parkSource.get(), nullptr);
    EXPECT_TRUE(r.lights->parkSource->isPlaying());
    EXPECT_EQ(r.sounds("parkSound").size(), 1u);  // the first object lost its source

    // On and off within one frame leaves a single click object.
    r.lights->frontLightsToggle();
    r.lights->frontLightsToggle();
    EXPECT_EQ(r.sounds("lightsOnSound").size(), 1u);
}

TEST(LightControllerSounds, DestroyedSoundCountsAsAbsent) {
    CoachRig r;
    r.frames(1);
    r.lights->playHornSound();
    // Destroyed from outside the controller. The reference must notice, or the horn would count as
    // still sounding and could not be played again.
    r.e.destroy(r.lights->hornSource->gameObject());
    r.frames(1);
    EXPECT_FALSE(r.lights->hornSource);
    r.lights->playHornSound();
    EXPECT_EQ(r.sounds("hornSound").size(), 1u);
}

TEST(LightControllerSounds, SoundSwitchOffMakesAndRemovesNothingButReverse) {
    CoachRig r;
    r.frames(1);
    r.lights->playWiperSound();  // on while the switch is still on
    // The stored value is inverted: 1 turns sound off, and 0 or no value leaves it on.
    r.e.store().SetInt("Sound", 1);
    // Ignored while sound is off, so the wiper sound made earlier stays.
    r.lights->playWiperSound();  // would switch it off
    r.lights->leftIndOn();
    r.lights->frontLightsToggle();
    r.lights->playHornSound();
    r.lights->playRadioChatter();
    r.lights->playParkSound();
    r.lights->playBrakeSound();
    r.lights->playReverseSound();
    r.frames(1);
    std::vector<std::string> names;
    for (GameObject* c : r.coach->children())
        if (c->GetComponent<AudioSource>()) names.push_back(c->name());
    // Children come in order of creation. The reverse source is the one sound still made with the
    // switch off.
    EXPECT_EQ(names, (std::vector<std::string>{"windShieldSound", "reverseSound"}));
    // A skipped message must not use up its turn in the rotation.
    EXPECT_EQ(r.lights->radioChatterCounter, 0);
    // The lights themselves still work.
    EXPECT_TRUE(r.lights->isLeft);
    EXPECT_TRUE(r.lights->isLightOn);
}

TEST(LightControllerSounds, EnablingTheSwitchLaterDoesNotTickInNone) {
    CoachRig r;
    r.frames(1);
    r.e.store().SetInt("Sound", 1);
    // The state still changes to left, so the controller is lit without a tick source.
    r.lights->leftIndOn();  // ticking skipped
    r.e.store().SetInt("Sound", 0);
    // Sound is on again, but this press ends in None. Ticking must depend on the new state and not
    // on the press alone, or it would start here with no indicator active.
    r.lights->leftIndOn();  // back to None
    EXPECT_TRUE(r.sounds("indicatorSound").empty());
}

} // namespace
} // namespace cl::test
