/*
 * Records thrown balls step by step, rewinds them and checks what is restored, forgotten and
 * resumed. While the game runs, each fixed step adds an entry to the recorder's history; after
 * StartRewind each step goes one entry back instead, and StopRewind hands the bodies back to
 * physics from the entry reached. The fixture supplies the ground and balls marked as rewindable,
 * and a counting component shows which triggers they pass.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/rewind/RewindRecorder.h"
#include "platform/rewind/Rewindable.h"

using namespace cl;

namespace {

// Counts trigger entries and exits of whatever passes through its object.
class Gate : public Component {
public:
    int enters = 0, exits = 0;
    static void bind(Binder<Gate>&) {}
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

class Rewind : public ::testing::Test {
protected:
    void SetUp() override {
        e.log().setEcho(false);
        registerPlatformTypes(e.types());
        e.types().add<Gate>("Gate");
        scene = &e.adoptScene(std::make_unique<Scene>("test", 2, ""), true);
        GameObject& g = e.createObject("Ground", scene);
        g.transform().setPosition({0.f, -0.5f, 0.f});
        // The top face is at y 0, so a ball of radius 0.5 rolls with its centre at 0.5.
        g.AddComponent<BoxCollider>().size = {200.f, 1.f, 200.f};
    }
    // A ball thrown along +x from 5 m up: it falls, bounces and rolls.
    GameObject& ball(const char* name, glm::vec3 at = {0.f, 5.f, 0.f}, glm::vec3 v = {4.f, 0.f, 0.f}) {
        GameObject& b = e.createObject(name, scene);
        b.transform().setPosition(at);
        auto& rb = b.AddComponent<Rigidbody>();
        rb.setVelocity(v);
        b.AddComponent<SphereCollider>().radius = 0.5f;
        b.AddComponent<Rewindable>();
        return b;
    }
    void steps(int n) { e.frames(n, Time::kFixedStepUs); }
    RewindRecorder& rec() { return RewindRecorder::of(e); }

    Engine e;
    Scene* scene = nullptr;
};

struct Seen {
    glm::vec3 p, v;
};
Seen seen(GameObject& o) { return {o.transform().position(), o.GetComponent<Rigidbody>()->velocity()}; }

} // namespace

TEST_F(Rewind, StopLeavesTheBodyWhereTheRewindStoppedWithItsRecordedVelocity) {
    GameObject& b = ball("Ball");
    std::vector<Seen> history;
    // Entry i is the state after step i + 1, so history[99] is the present when the rewind starts.
    for (int i = 0; i < 100; ++i) {
        steps(1);
        history.push_back(seen(b));
    }
    rec().StartRewind();
    steps(30);
    EXPECT_EQ(rec().stepsBack(), 30);
    EXPECT_EQ(b.transform().position(), history[99 - 30].p) << "played back exactly as recorded";
    // Physics is off: the body does not fall further while the rewind holds it.
    glm::vec3 stoppedAt{0.f};
    glm::vec3 velocityAtEvent{0.f};
    // StopRewind calls the listener before it returns, so the captured locals are filled by the
    // time they are checked. They start at zero, so an event that never came would fail the
    // comparison.
    b.GetComponent<Rewindable>()->onRewindStopped.AddListener([&](const Arg&) {
        stoppedAt = b.transform().position();
        velocityAtEvent = b.GetComponent<Rigidbody>()->velocity();
    });
    rec().StopRewind();
    EXPECT_EQ(stoppedAt, history[69].p) << "the event comes after the pose is restored";
    EXPECT_EQ(velocityAtEvent, history[69].v) << "and after the velocity";
    // 100 entries less the 30 rewound leaves 0 to 69, and the entry it stopped on is kept as the
    // newest.
    EXPECT_EQ(rec().historySteps(), 70) << "the rewound future is forgotten";
    steps(1);
    EXPECT_GT(b.transform().position().x, history[69].p.x) << "physics carries it on from there";
}

TEST_F(Rewind, RewindingPastTheHistoryHoldsAtTheOldestEntry) {
    // One second is 50 steps, so after 150 steps only poses 100 to 149 are left.
    ASSERT_TRUE(rec().setHistorySeconds(1.f));
    GameObject& b = ball("Ball");
    std::vector<glm::vec3> poses;
    for (int i = 0; i < 150; ++i) {
        steps(1);
        poses.push_back(b.transform().position());
    }
    EXPECT_EQ(rec().historySteps(), 50);
    rec().StartRewind();
    steps(120);
    // The newest of the 50 entries is 0 steps back, so the oldest is 49 back; the remaining rewind
    // steps change nothing.
    EXPECT_EQ(rec().stepsBack(), 49);
    EXPECT_EQ(b.transform().position(), poses[100]) << "the oldest of the last second";
    steps(10);
    EXPECT_EQ(b.transform().position(), poses[100]) << "held there, no gravity";
    rec().StopRewind();
    steps(5);
    EXPECT_NE(b.transform().position(), poses[100]);
}

TEST_F(Rewind, ABodyFirstSeenDuringTheHistoryGoesBackToItsFirstRecord) {
    GameObject& a = ball("Old");
    steps(50);
    // Created halfway, so its own history is 50 entries long while the other ball has 100.
    GameObject& late = ball("Late", {10.f, 6.f, 0.f});
    steps(1);
    const glm::vec3 first = late.transform().position();
    steps(49);
    rec().StartRewind();
    // 80 steps go back past Late's first record, which must hold it there instead of leaving it
    // without a pose.
    steps(80);
    EXPECT_EQ(late.transform().position(), first);
    rec().StopRewind();
    steps(50);
    // And a later rewind finds its history starting there, without a gap.
    rec().StartRewind();
    // The first rewind left 20 of 100 entries, before Late's first record at step 51, and 50 more
    // were added since. 200 steps run past all of them, so Late must end at the pose it was held
    // at when play resumed.
    steps(200);
    EXPECT_EQ(late.transform().position(), first);
    rec().StopRewind();
    EXPECT_NE(a.transform().position(), glm::vec3(0.f));
}

TEST_F(Rewind, ABodyRemovedBeforeOrDuringARewindIsDropped) {
    GameObject& a = ball("A");
    GameObject& b = ball("B", {3.f, 5.f, 0.f});
    GameObject& c = ball("C", {6.f, 5.f, 0.f});
    steps(60);
    // One ball goes at once while recording and another through the ordinary destroy during the
    // rewind; both must leave the recorder, so only A is still tracked.
    e.destroyImmediate(b);
    steps(10);
    rec().StartRewind();
    steps(5);
    e.destroy(c);
    steps(20);
    rec().StopRewind();
    steps(5);
    EXPECT_EQ(rec().trackedBodies(), 1u);
    EXPECT_GT(a.transform().position().x, 0.f);
}

TEST_F(Rewind, PlayedBackBodiesStillMeetTriggers) {
    GameObject& gate = e.createObject("Gate", scene);
    gate.transform().setPosition({3.f, 1.f, 0.f});
    auto& box = gate.AddComponent<BoxCollider>();
    box.size = {0.5f, 10.f, 10.f};
    box.isTrigger = true;
    Gate& g = gate.AddComponent<Gate>();
    ball("Ball", {0.f, 0.5f, 0.f}, {5.f, 0.f, 0.f});
    // The gate is 0.5 m thick around x 3, and two seconds are enough for the ball to pass right
    // through, which gives one enter and one exit.
    steps(100);
    ASSERT_EQ(g.enters, 1);
    ASSERT_EQ(g.exits, 1);
    rec().StartRewind();
    // Goes back over the whole run, so the ball crosses the gate once more and each count rises by
    // one.
    steps(100);
    EXPECT_EQ(g.enters, 2) << "passing back through the gate";
    EXPECT_EQ(g.exits, 2);
    rec().StopRewind();
}

TEST_F(Rewind, HistoryLengthIsASettingWithRefusedValues) {
    EXPECT_FLOAT_EQ(rec().historySeconds(), 15.f);
    // 15 s at 50 steps a second.
    EXPECT_EQ(rec().capacitySteps(), 750);
    ball("Ball");
    EXPECT_EQ(rec().historyBytes(), 15u * RewindRecorder::kBytesPerBodySecond);
    // Zero, negative and overlong values are refused, and the capacity set before stays in force.
    for (float bad : {0.f, -1.f, 4000.f}) EXPECT_FALSE(rec().setHistorySeconds(bad)) << bad;
    EXPECT_EQ(rec().capacitySteps(), 750);
    EXPECT_TRUE(rec().setHistorySeconds(2.f));
    EXPECT_EQ(rec().historyBytes(), 2u * RewindRecorder::kBytesPerBodySecond);
}

TEST_F(Rewind, TheSameInputsWithARewindGiveTheSameRunBitForBit) {
    // Builds a complete engine of its own, not the fixture's, so the two runs share no state and
    // any difference comes from the simulation.
    auto run = [](std::vector<float>& out) {
        Engine e;
        e.log().setEcho(false);
        registerPlatformTypes(e.types());
        Scene& s = e.adoptScene(std::make_unique<Scene>("test", 2, ""), true);
        GameObject& g = e.createObject("Ground", &s);
        g.transform().setPosition({0.f, -0.5f, 0.f});
        g.AddComponent<BoxCollider>().size = {200.f, 1.f, 200.f};
        std::vector<GameObject*> balls;
        for (int i = 0; i < 6; ++i) {
            GameObject& b = e.createObject("B", &s);
            // Neighbours differ by 0.9 m in x and 1 m in y, about 1.35 m between centres, so the
            // balls start apart.
            b.transform().setPosition({float(i) * 0.9f, 1.f + float(i), 0.f});
            b.AddComponent<Rigidbody>().setVelocity({2.f, 0.f, float(i % 3) - 1.f});
            b.AddComponent<SphereCollider>().radius = 0.5f;
            b.AddComponent<Rewindable>();
            balls.push_back(&b);
        }
        e.frames(200, Time::kFixedStepUs);
        RewindRecorder::of(e).StartRewind();
        e.frames(70, Time::kFixedStepUs);
        RewindRecorder::of(e).StopRewind();
        // Records after the rewind only, 18 floats a step for six balls, since what matters is how
        // the run goes on from the restored state.
        for (int i = 0; i < 300; ++i) {
            // A force lasts for one step, so it is given again before each frame.
            balls[0]->GetComponent<Rigidbody>()->AddForce({30.f, 0.f, 0.f});
            e.frame(Time::kFixedStepUs);
            for (GameObject* b : balls) {
                const glm::vec3 p = b->transform().position();
                out.insert(out.end(), {p.x, p.y, p.z});
            }
        }
    };
    std::vector<float> a, b;
    run(a);
    run(b);
    // Must hold first, because the comparison below reads as many bytes from b as a has.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}
