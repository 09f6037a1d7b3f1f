/*
 * Tests calls delayed by game time, made with Invoke and InvokeRepeating, and coroutines that wait
 * for seconds or frames. Probes log each Ping with the game time of the frame that ran it, and the
 * tests read order and timing back from the journal j. A call runs in the first frame whose time
 * reaches its due time, so frame lengths are chosen to make the expected stamps exact. Cancelling,
 * removal and deactivation must each stop what is still waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "support/Probe.h"

using namespace cl;
using cl::test::Probe;

namespace {
class Timing : public test::ProbeScene {
protected:
    void SetUp() override {
        // The base set-up comes first, because the scene and engine used on the next line come
        // from it.
        ProbeScene::SetUp();
        p = &add(e.createObject("o", scene), "probe");
    }
    // Returns the stamps of the fixture's own probe in journal order. The prefix "probe.Ping@" is
    // 11 characters long, so the number starts at index 11; a probe with another label is not
    // counted.
    std::vector<std::int64_t> pings() const {
        std::vector<std::int64_t> out;
        for (const auto& s : j)
            if (s.rfind("probe.Ping@", 0) == 0) out.push_back(std::stoll(s.substr(11)));
        return out;
    }
    Probe* p = nullptr;
};

// The coroutine keeps references, not copies, across its waits, so both the probe and the journal
// must live until it ends or is stopped.
Task sequence(Probe& p, std::vector<std::string>& j) {
    j.push_back("begin@" + std::to_string(p.engine().time().timeUs));
    co_await WaitSeconds{0.5f};
    j.push_back("half@" + std::to_string(p.engine().time().timeUs));
    co_await NextFrame{};
    j.push_back("next@" + std::to_string(p.engine().time().frameCount));
}
} // namespace

TEST_F(Timing, RepeatingCallKeepsItsPhaseForEver) {
    // Every 0.3 s, first after 1 s, with 10 ms frames: due times are exact multiples.
    p->InvokeRepeating("Ping", 1.f, 0.3f);
    e.frames(100 * 60, 10000);  // one minute
    const auto t = pings();
    // 59 s / 0.3 s is 196.67, so 196 repeats follow the first call: 197 in all, the last at 59.8
    // s.
    ASSERT_EQ(t.size(), size_t((60.0 - 1.0) / 0.3) + 1);
    // Each due time is a multiple of the 10 ms frame, so the stamp equals it. Rescheduling from a
    // rounded or late time would show up as drift over the minute.
    for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i], 1000000 + std::int64_t(i) * 300000) << i;
}

TEST_F(Timing, DueCallsRunInDueOrderThenScheduleOrder) {
    p->label = "a";
    GameObject& o2 = e.createObject("o2", scene);
    Probe& q = o2.AddComponent<Probe>();
    q.journal = &j;
    q.label = "b";
    q.Invoke("Ping", 0.02f);
    p->Invoke("Ping", 0.03f);
    p->Invoke("Ping", 0.02f);
    // One frame covers all three calls, so the order comes from the scheduler alone: b and a at 20
    // ms in the order they were scheduled, then a at 30 ms, though that one was scheduled before
    // the other a.
    e.frame(50000);
    // The stamp is the frame's time, 50000, and not the 30000 at which the call was due.
    EXPECT_EQ(j.back(), "a.Ping@50000");
    std::vector<std::string> pingOrder;
    for (const auto& s : j)
        if (s.find(".Ping") != std::string::npos) pingOrder.push_back(s.substr(0, 1));
    EXPECT_EQ(pingOrder, (std::vector<std::string>{"b", "a", "a"}));
}

TEST_F(Timing, CallsStopWithTheirBehaviourAndOnCancel) {
    p->InvokeRepeating("Ping", 0.f, 0.1f);
    e.frames(10, 20000);
    const size_t before = pings().size();
    EXPECT_GT(before, 0u);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    p->CancelInvoke("Ping");
    EXPECT_FALSE(p->IsInvoking("Ping"));
    e.frames(10, 20000);
    EXPECT_EQ(pings().size(), before);

    p->Invoke("Ping", 0.1f);
    // The object goes before its call is due at 0.1 s, and the frames that follow run well past
    // that time.
    e.destroy(p->gameObject());
    e.frames(20, 20000);
    EXPECT_EQ(pings().size(), before) << "a removed behaviour's calls are dropped";
}

TEST_F(Timing, UnknownOperationIsLoggedNotScheduled) {
    p->Invoke("NoSuchOp", 0.f);
    EXPECT_TRUE(e.log().contains("Invoke: no operation 'NoSuchOp' on Probe of o; not scheduled"));
    // The name is checked when Invoke is called, so a bad one leaves nothing behind in the queue.
    EXPECT_EQ(e.scheduler().size(), 0u);
}

TEST_F(Timing, SequenceWaitsSecondsAndFrames) {
    e.frame(10000);
    p->StartCoroutine(sequence(*p, j));
    EXPECT_EQ(j.back(), "begin@10000") << "a sequence runs at once up to its first wait";
    e.time().timeScale = 0.f;
    e.frames(100, 10000);
    EXPECT_EQ(j.back(), "begin@10000") << "waits count scaled time";
    e.time().timeScale = 1.f;
    // 50 frames of 10 ms add exactly the 0.5 s wait: 10000 + 500000 = 510000.
    e.frames(50, 10000);
    EXPECT_EQ(j.back(), "half@510000");
    const auto frame = e.time().frameCount;
    e.frame(10000);
    EXPECT_EQ(j.back(), "next@" + std::to_string(frame + 1));
}

TEST_F(Timing, SequenceStopsWhenItsObjectGoesInactive) {
    p->StartCoroutine(sequence(*p, j));
    p->gameObject().SetActive(false);
    // Switching the object back on does not resume the sequence; the 1 s that follows would be
    // enough to reach "half".
    p->gameObject().SetActive(true);
    e.frames(100, 10000);
    EXPECT_EQ(std::count_if(j.begin(), j.end(), [](const std::string& s) { return s.rfind("half", 0) == 0; }), 0);
}

namespace {
// Pairs a call that is due again every frame with one that is due once, to show that the first
// cannot hold back the second.
struct StarvationCase {
    const char* name;
    float fastPeriod;  // a repeating call at least as frequent as the frames
    float slowDelay;   // a one-off call beside it
};
// GoogleTest finds this through the type's namespace and prints the case's name in messages
// instead of its raw bytes.
void PrintTo(const StarvationCase& c, std::ostream* os) { *os << c.name; }

class Starvation : public test::ProbeScene, public ::testing::WithParamInterface<StarvationCase> {};
} // namespace

TEST_P(Starvation, EveryDueCallRunsInTime) {
    const StarvationCase c = GetParam();
    Probe& fast = probe("fast");
    Probe& slow = probe("slow");
    fast.InvokeRepeating("Ping", 0.f, c.fastPeriod);
    slow.Invoke("Ping", c.slowDelay);
    const std::int64_t frameUs = 16667;
    const std::int64_t dueUs = Time::toUs(c.slowDelay);
    // Rounds the due time up to a whole number of frames: 100000 us becomes 6 * 16667 = 100002,
    // and 5000000 becomes 300 * 16667 = 5000100.
    const std::int64_t firstFrameAfter = (dueUs + frameUs - 1) / frameUs * frameUs;
    e.frames(int(firstFrameAfter / frameUs) + 30, frameUs);
    const std::string want = "slow.Ping@" + std::to_string(firstFrameAfter);
    EXPECT_EQ(std::count(j.begin(), j.end(), want), 1) << "the one-off call runs in the first frame it is due";
    // With a period of 0 the call is always due again, yet it must run once in a frame and not
    // loop inside it.
    EXPECT_GE(std::count_if(j.begin(), j.end(), [](const std::string& s) { return s.rfind("fast.Ping", 0) == 0; }),
              int(firstFrameAfter / frameUs))
        << "the fast call keeps running once a frame";
}

// The last argument names each test after its case; GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(ShortPeriods, Starvation,
                         ::testing::Values(StarvationCase{"ten_ms_beside_five_s", 0.01f, 5.f},
                                           StarvationCase{"zero_beside_tenth_s", 0.f, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hundreds of calls with many equal due times, some cancelled: they run by due time, ties in
// the order they were scheduled, whether a frame holds one due time or all of them.
TEST_F(Timing, ManyCallsRunInDueOrderThenScheduleOrder) {
    // Both passes cover 100 ms, past the longest delay of 23 ms: once as 100 short frames and once
    // as a single long one.
    for (const std::int64_t frameUs : {1000, 100000}) {
        SCOPED_TRACE(frameUs);
        j.clear();
        // A new engine for each pass starts with game time at zero and an empty queue.
        Engine eng;
        eng.log().setEcho(false);
        test::registerTestTypes(eng.types());
        Scene& s = eng.adoptScene(std::make_unique<Scene>("test", 2, ""), true);
        std::vector<Probe*> ps;
        for (int i = 0; i < 150; ++i) {
            Probe& q = eng.createObject("o", &s).AddComponent<Probe>();
            q.journal = &j;
            q.label = std::to_string(i);
            ps.push_back(&q);
        }
        struct Call {
            int ms, probe;
        };
        std::vector<Call> want;
        for (int n = 0; n < 400; ++n) {
            // Spreads 400 calls over 150 probes and delays of 1 to 23 ms, so many fall due
            // together. For n = 1 this gives probe 61 at 15 ms, for n = 2 probe 122 at 6 ms.
            const int probe = (n * 61) % 150, ms = (n * 37) % 23 + 1;
            ps[size_t(probe)]->Invoke("Ping", 0.001f * float(ms));
            want.push_back({ms, probe});
        }
        for (int probe = 0; probe < 150; probe += 9) ps[size_t(probe)]->CancelInvoke("Ping");
        // Mirrors the cancelling above: probes 0, 9, 18 and so on up to 144 lose their calls.
        std::erase_if(want, [](const Call& c) { return c.probe % 9 == 0; });
        // The sort must be stable, because calls with equal delays have to stay in the order they
        // were scheduled.
        std::stable_sort(want.begin(), want.end(), [](const Call& a, const Call& b) { return a.ms < b.ms; });
        eng.frames(100000 / frameUs, frameUs);
        std::vector<std::string> got, expected;
        for (const auto& line : j)
            if (line.find(".Ping@") != std::string::npos) got.push_back(line.substr(0, line.find('@')));
        for (const Call& c : want) expected.push_back(std::to_string(c.probe) + ".Ping");
        EXPECT_EQ(got, expected);
    }
}
