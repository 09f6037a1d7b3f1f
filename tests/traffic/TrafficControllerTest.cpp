/*
 * Runs a traffic light through its cycle and checks the state that crossings are judged by
 * separately from the lamps that are lit, then sends a coach into the light's trigger and checks
 * the message, the tip and the stored multiplier. Light times are measured from t0, which is taken
 * after the controller's first frame, so its first count has already happened by then. The blinker
 * tests at the end need no coach and sample the lamps around the expected switches.
 */
#include <gtest/gtest.h>

#include "signalling/CoachRig.h"
#include "traffic/TrafficController.h"
#include "traffic/blinkidicator.h"
#include "traffic/lightChange.h"

namespace cl::test {
namespace {

using S = TrafficLightState;

// A light on the road at the origin, its trigger a 4 m box; the coach waits 50 m away.
struct LightRig : CoachRig {
    GameObject* lightObj = nullptr;
    TrafficController* light = nullptr;
    GameObject *red = nullptr, *orange = nullptr, *green = nullptr;
    std::unique_ptr<Points> points;
    std::int64_t t0 = 0;

    // The fields are set before frames(1) because the controller takes its first step in that
    // frame. With the default times the count is therefore 1 at t0 and reaches 10, where the state
    // turns orange, nine seconds later.
    explicit LightRig(S authored = S::red, int redT = 10, int orangeT = 2, int greenT = 10) {
        makeSolid();
        moveTo({0.f, 0.f, -50.f});
        points = std::make_unique<Points>(e, lights);
        lightObj = &e.createObject("TrafficLight");
        red = &child(*lightObj, "Red");
        orange = &child(*lightObj, "Orange");
        green = &child(*lightObj, "Green");
        auto& box = lightObj->AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = glm::vec3(4.f);
        light = &lightObj->AddComponent<TrafficController>();
        light->trafficLightstate = authored;
        light->redTime = redT;
        light->orangeTime = orangeT;
        light->greenTime = greenT;
        light->redLight = red;
        light->orangeLight = orange;
        light->greenLight = green;
        light->pointsController = points->points;
        frames(1);
        t0 = e.time().timeUs;
    }
    // Exactly one lamp must be lit at each call. The check is an EXPECT because a fatal ASSERT
    // cannot be used in a function that returns a value; with no lamp lit it records a failure and
    // still returns green.
    S lamps() const {
        EXPECT_EQ(int(red->activeSelf()) + int(orange->activeSelf()) + int(green->activeSelf()), 1);
        return red->activeSelf() ? S::red : orange->activeSelf() ? S::orange : S::green;
    }
    // Seconds count from t0, not from the previous call, so successive calls in a test need rising
    // times.
    void at(double seconds) { until(t0 + Time::toUs(seconds)); }
};

// Half-open: `from` belongs to the window and `to` to the next one, so at exactly 10 s the lamps
// should already be orange.
struct Window {
    double from, to;
    S shown;
};

TEST(TrafficControllerCycle, DefaultWindowsLampsLagTheJudgedStateByOneSecond) {
    LightRig r;
    // What the player sees, and what the crossing is judged by.
    const std::vector<Window> lamps{{0, 10, S::red}, {10, 12, S::orange}, {12, 23, S::green}, {23, 32, S::red},
                                    {32, 34, S::orange}};
    const std::vector<Window> judged{{0, 9, S::red}, {9, 11, S::orange}, {11, 22, S::green}, {22, 31, S::red},
                                     {31, 33, S::orange}};
    // Samples fall on half seconds, clear of the switches at whole seconds. The cycle lasts 22 s
    // (orange state at 9 s, again at 31 s), so the run covers one and a half cycles and includes
    // the wrap. At 9.5 s, for example, the state is orange while the red lamp is still lit.
    for (double s = 0.5; s < 33.; s += 1.) {
        r.at(s);
        for (const Window& w : lamps)
            if (s >= w.from && s < w.to) {
                EXPECT_EQ(r.lamps(), w.shown) << "lamps at " << s << " s";
            }
        for (const Window& w : judged)
            if (s >= w.from && s < w.to) {
                EXPECT_EQ(r.light->trafficLightstate, w.shown) << "state at " << s << " s";
            }
    }
}

TEST(TrafficControllerCycle, AuthoredGreenPresetsTheCounterPastShortWindows) {
    LightRig r(S::green, 5, 2, 5);
    // Preset 12, first step 13: past the 12 s cycle, so back to 0 with the state still green.
    EXPECT_EQ(r.light->timeUsing, 0);
    EXPECT_EQ(r.light->trafficLightstate, S::green);
    EXPECT_EQ(r.lamps(), S::green);
    // The step to count 1 turns the state red, but the green lamp stays lit until the following
    // step at 2 s.
    r.at(1.0);
    EXPECT_EQ(r.light->timeUsing, 1);
    EXPECT_EQ(r.light->trafficLightstate, S::red);
    EXPECT_EQ(r.lamps(), S::green);
    r.at(2.0);
    EXPECT_EQ(r.lamps(), S::red);
}

TEST(TrafficControllerCycle, AuthoredOrangeStartsAtTheOrangeWindow) {
    LightRig r(S::orange);
    EXPECT_EQ(r.light->timeUsing, 11);
    EXPECT_EQ(r.light->trafficLightstate, S::orange);
    // One more step makes the count 12, which is 10 s of red plus 2 s of orange, so green begins.
    r.at(1.0);
    EXPECT_EQ(r.light->trafficLightstate, S::green);
}

TEST(TrafficControllerCycle, ZeroOrangeWindowSkipsOrange) {
    LightRig r(S::red, 3, 0, 3);
    // Twelve samples span two cycles of 6 s, so the change from red straight to green is tried on
    // more than one lap.
    for (double s = 0.5; s < 12.; s += 1.) {
        r.at(s);
        EXPECT_NE(r.light->trafficLightstate, S::orange) << s;
        EXPECT_NE(r.lamps(), S::orange) << s;
    }
}

TEST(TrafficControllerCycle, FrozenWhileTheGameIsPaused) {
    LightRig r;
    // Between 9 s and 10 s the state is already orange while the lamp change is still due.
    // Stopping time here shows that the pending lamp change freezes along with the count.
    r.at(9.5);
    ASSERT_EQ(r.light->trafficLightstate, S::orange);
    r.e.time().timeScale = 0.f;
    r.frames(1000);
    EXPECT_EQ(r.light->timeUsing, 10);
    EXPECT_EQ(r.lamps(), S::red);
}

// `tip` is the expected total starting from zero. Its sign also selects the expected text colour,
// and a hundredth of it, 1 or -1, is the expected TipMulti.
struct CrossingCase {
    const char* name;
    double enterAt;
    const char* message;
    int tip;
};

class TrafficCrossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(TrafficCrossing, JudgedByTheStateAtEntry) {
    const CrossingCase& c = GetParam();
    LightRig r;
    r.at(c.enterAt);
    r.enter();
    EXPECT_EQ(r.points->text->text, c.message);
    EXPECT_EQ(r.points->text->color, c.tip > 0 ? kGreen : kRed);
    EXPECT_EQ(r.tip(), c.tip);
    EXPECT_EQ(r.e.store().GetInt("TipMulti"), c.tip / 100);
    EXPECT_TRUE(r.light->usedOnce);
}

// The last argument makes each case's name part of its test name, so the names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(TrafficController, TrafficCrossing,
                         ::testing::Values(CrossingCase{"Red", 3.0, "Red Light Crossing", -100},
                                           CrossingCase{"Orange", 10.0, "Orange Light Crossing", 100},
                                           CrossingCase{"Green", 15.0, "Green Light Crossing", 100},
                                           // The lamps still show green; the state is red.
                                           CrossingCase{"LastSecondOfGreenLamp", 22.3, "Red Light Crossing", -100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrafficControllerCrossing, JudgesOnlyOncePerLight) {
    LightRig r;
    // A second collider tagged Player, 10 m behind the coach: when the coach stands at z = 10,
    // this one is inside the light's box at z = 0. Judging it as well would raise the tip to 200.
    GameObject& rear = r.child(*r.coach, "RearBody");
    rear.setTag("Player");
    rear.transform().setLocalPosition({0.f, 0.f, -10.f});
    rear.AddComponent<BoxCollider>().size = glm::vec3(2.f);
    r.at(15.0);
    r.enter();
    ASSERT_EQ(r.tip(), 100);
    r.moveTo({0.f, 0.f, 10.f});  // the rear body passes through too
    r.frames(2);
    r.leave();
    // The state is red from 22 s to 31 s, so a second judgement here would take 100 off the tip
    // and show up below.
    r.at(25.0);  // red now
    r.enter();
    EXPECT_EQ(r.tip(), 100);
    EXPECT_EQ(r.e.store().GetInt("TipMulti"), 1);
}

TEST(TrafficControllerCrossing, IgnoresWhatIsNotThePlayer) {
    LightRig r;
    r.coach->setTag("Traffic");
    // The state is red at 3 s, so a coach tagged Player would lose 100 here; a tip still at zero
    // shows that the tag decides.
    r.at(3.0);
    r.enter();
    EXPECT_EQ(r.tip(), 0);
    EXPECT_FALSE(r.light->usedOnce);
    EXPECT_FALSE(r.points->feedback->activeSelf());
}

TEST(TrafficControllerCrossing, WithoutPointsControllerLogsAndKeepsRunning) {
    LightRig r;
    // Cleared after the first frame, so the crossing itself meets the null pointer. The second rig
    // never sets one, and its first frame alone must log the message, without any crossing.
    r.light->pointsController = nullptr;
    r.enter();
    EXPECT_EQ(r.tip(), 0);
    Rig fresh;
    GameObject& o = fresh.e.createObject("LonelyLight");
    o.AddComponent<TrafficController>();
    fresh.frames(1);
    EXPECT_TRUE(fresh.e.log().contains("TrafficController on 'LonelyLight': no pointsController; crossings are not judged"));
}

// ---- scenery blinkers -------------------------------------------------------------------------

TEST(SceneryBlinkers, SingleLampHalfSecondOnHalfSecondOff) {
    Rig r;
    GameObject& holder = r.e.createObject("Beacon");
    GameObject& lamp = r.child(holder, "Lamp");
    // Starting unlit, the lamp can only pass the sample at 0 if the first frame switches it on.
    lamp.SetActive(false);
    holder.AddComponent<lightChange>().light1 = &lamp;
    r.frames(1);
    const std::int64_t t0 = r.e.time().timeUs;
    struct Sample {
        std::int64_t at;
        bool on;
    };
    // Pairs 10 ms apart bracket the switches at 0.5 s and 1 s; the sample at 1.5 s shows that the
    // pattern repeats.
    for (Sample s : {Sample{0, true}, Sample{490000, true}, Sample{500000, false}, Sample{990000, false},
                     Sample{1000000, true}, Sample{1500000, false}}) {
        r.until(t0 + s.at);
        EXPECT_EQ(lamp.activeSelf(), s.on) << s.at;
    }
}

TEST(SceneryBlinkers, GroupKeepsItsLookForTwoSecondsThenFlashesTogether) {
    Rig r;
    GameObject& holder = r.e.createObject("Sign");
    GameObject& a = r.child(holder, "A");
    GameObject& b = r.child(holder, "B");
    b.SetActive(false);  // authored mixed
    holder.AddComponent<blinkidicator>().lights = {&a, &b};
    r.frames(1);
    const std::int64_t t0 = r.e.time().timeUs;
    // The last look before the first flash. With one lamp on and one off, writing a common state
    // too early would change one of them.
    r.until(t0 + 1990000);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    struct Sample {
        std::int64_t at;
        bool on;
    };
    // From 2 s both lamps share one state that flips every 0.8 s: on until 2.8 s, off until 3.6 s,
    // then on again.
    for (Sample s : {Sample{2000000, true}, Sample{2790000, true}, Sample{2800000, false}, Sample{3590000, false},
                     Sample{3600000, true}}) {
        r.until(t0 + s.at);
        EXPECT_EQ(a.activeSelf(), s.on) << s.at;
        EXPECT_EQ(b.activeSelf(), s.on) << s.at;
    }
}

} // namespace
} // namespace cl::test
