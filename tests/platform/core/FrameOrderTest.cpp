/*
 * Pins down what one engine frame does and in which order: scene loads, Start, fixed steps,
 * contacts, Update, delayed calls, LateUpdate and removals at the end. Probes and the
 * JournalSystem append to the same journal j, so the order of its entries is the order of the
 * calls. Tests advance time by hand with frame() or frames() in microseconds, and clear j when
 * earlier entries would disturb the comparison. The later tests cover how time scale and the cap
 * on fixed steps change what runs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "support/Probe.h"

using namespace cl;
using cl::test::Probe;

namespace {

// Stands in for the physics world: notes when the engine steps it and asks for contacts.
class JournalSystem : public FixedStepSystem {
public:
    // Keeps a reference to the caller's journal, so the journal must outlive this system.
    explicit JournalSystem(std::vector<std::string>& j) : j_(j) {}
    // The step length is written in whole milliseconds, so a step of 0.02 s gives "physics(20ms)".
    void step(float dt) override { j_.push_back("physics(" + std::to_string(int(dt * 1000)) + "ms)"); }
    void dispatchContacts() override { j_.push_back("contacts"); }

private:
    std::vector<std::string>& j_;
};

class FrameOrder : public test::ProbeScene {
protected:
    // Hides the base's version and fixes its second argument to true, so that tests here can look
    // for Update entries.
    Probe& probe(const std::string& label) { return ProbeScene::probe(label, true); }
    // Gives the index of the first match. A missing entry gives SIZE_MAX, which compares as later
    // than any entry that is there.
    size_t at(const std::string& entry) const {
        auto it = std::find(j.begin(), j.end(), entry);
        return it == j.end() ? SIZE_MAX : size_t(it - j.begin());
    }
};

} // namespace

TEST_F(FrameOrder, StepsRunInDocumentedOrder) {
    JournalSystem sys(j);
    e.addFixedStepSystem(&sys);
    Probe& p = probe("a");
    probe("b");
    // A delay of 0 makes the call due in the coming frame, where it runs after the Updates and
    // before LateUpdate.
    p.Invoke("Ping", 0.f);
    p.destroyOnPing = true;
    j.clear();
    // 20 ms is exactly one fixed step, so FixedUpdate, physics and contacts each appear once per
    // receiver.
    e.frame(20000);
    // a asks for its removal in its delayed call: it gets no LateUpdate and goes last.
    const std::vector<std::string> want = {"a.Start",      "b.Start",      "a.FixedUpdate", "b.FixedUpdate",
                                           "physics(20ms)", "contacts",    "a.Update",      "b.Update",
                                           "a.Ping@20000", "b.LateUpdate", "a.OnDisable",   "a.OnDestroy"};
    EXPECT_EQ(j, want);
    // The engine belongs to the fixture and outlives this local system, so the system is taken out
    // before it goes out of scope.
    e.removeFixedStepSystem(&sys);
}

TEST_F(FrameOrder, SceneLoadFinishesAtStartOfLaterFrame) {
    // The loaded scene's objects exist and are awake before any Start of that frame.
    const std::string path = ::testing::TempDir() + "frame_order_scene.json";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(R"({"objects":[{"id":"n","components":[{"type":"Probe","fields":{"label":"loaded"}}]}]})", f);
    std::fclose(f);
    e.scenes().LoadSceneFile(path, true);
    probe("old");
    EXPECT_EQ(e.findPath("n"), nullptr) << "a load waits for the next frame";
    e.frame(16667);
    GameObject* n = e.findPath("n");
    // ASSERT stops the test here on a null pointer, which the next line would dereference.
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->GetComponent<Probe>()->started());
}

TEST_F(FrameOrder, StartRunsOnceBeforeFirstUpdate) {
    probe("a");
    e.frames(3, 16667);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.Start"), 1);
    EXPECT_LT(at("a.Start"), at("a.Update"));
}

TEST_F(FrameOrder, FixedStepsFollowScaledTime) {
    Probe& p = probe("a");
    p.logUpdates = false;
    JournalSystem sys(j);
    e.addFixedStepSystem(&sys);
    struct Case {
        float scale;
        std::int64_t frameUs;
        int frames;
        long steps;
    };
    // 0.02 s steps: one frame of 50 ms at scale 1 holds two steps and keeps 10 ms over.
    for (Case c : {Case{1.f, 50000, 1, 2}, Case{1.f, 10000, 4, 2}, Case{0.5f, 40000, 2, 2}, Case{0.f, 50000, 5, 0}}) {
        j.clear();
        e.time().timeScale = c.scale;
        e.frames(c.frames, c.frameUs);
        EXPECT_EQ(std::count_if(j.begin(), j.end(), [](const std::string& s) { return s.rfind("physics", 0) == 0; }),
                  c.steps)
            << "scale " << c.scale << " frame " << c.frameUs;
    }
    e.removeFixedStepSystem(&sys);
}

TEST_F(FrameOrder, TimeScaleZeroKeepsUpdatesButStopsTimers) {
    Probe& p = probe("a");
    e.frame(16667);
    // Due at game time 16667 + 500000 = 516667 us.
    p.Invoke("Ping", 0.5f);
    e.time().timeScale = 0.f;
    j.clear();
    e.frames(120, 16667);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.Update"), 120);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.FixedUpdate"), 0);
    EXPECT_EQ(at("a.Ping@516667"), SIZE_MAX);
    e.time().timeScale = 1.f;
    // 30 frames add 500010 us, just past the half second; the 31st would show a second call if
    // there were one.
    e.frames(31, 16667);
    // Matched by prefix because the stamp is the time of the frame that ran the call, not its due
    // time.
    EXPECT_EQ(std::count_if(j.begin(), j.end(), [](const std::string& s) { return s.rfind("a.Ping", 0) == 0; }), 1);
}

TEST_F(FrameOrder, RemovalWaitsForFrameEnd) {
    Probe& p = probe("a");
    probe("b");
    e.frame(16667);
    Ref<GameObject> ref(&p.gameObject());
    e.destroy(p.gameObject());
    EXPECT_TRUE(ref) << "a removal request leaves the object in place until the frame ends";
    j.clear();
    e.frame(16667);
    EXPECT_FALSE(ref);
    EXPECT_EQ(at("a.Update"), SIZE_MAX) << "an object on its way out gets no more updates";
    EXPECT_LT(at("b.LateUpdate"), at("a.OnDestroy"));
}

TEST_F(FrameOrder, FixedStepsPerFrameAreCappedAndTheDropIsLoggedOnce) {
    JournalSystem sys(j);
    e.addFixedStepSystem(&sys);
    auto steps = [&] {
        return std::count_if(j.begin(), j.end(), [](const std::string& s) { return s.rfind("physics", 0) == 0; });
    };
    auto drops = [&] {
        return std::count_if(e.log().lines().begin(), e.log().lines().end(),
                             [](const std::string& s) { return s.find("fixed steps; ran") != std::string::npos; });
    };
    e.time().timeScale = 100.f;
    // At scale 100 each of these frames is owed more steps than the cap allows, so each runs
    // exactly the cap.
    e.frames(3, Time::kMaxFrameUs);
    EXPECT_EQ(steps(), 3 * Time::kMaxFixedStepsPerFrame);
    EXPECT_EQ(drops(), 1) << "one line while the frames keep dropping time";
    EXPECT_EQ(e.time().timeUs, 3 * 100 * Time::kMaxFrameUs) << "game time itself is not dropped";

    // At scale 1 even the longest frame runs every step it is owed.
    e.time().timeScale = 1.f;
    j.clear();
    e.frames(3, Time::kMaxFrameUs);
    // At least, not exactly: time left over from earlier frames can add a step to what these three
    // frames hold.
    EXPECT_GE(steps(), 3 * Time::kMaxFrameUs / Time::kFixedStepUs);
    EXPECT_EQ(drops(), 1);
    // The frames at scale 1 dropped nothing and so ended the first run of drops; this frame begins
    // another.
    e.time().timeScale = 100.f;
    e.frame(Time::kMaxFrameUs);
    EXPECT_EQ(drops(), 2) << "a new run of dropped time is logged again";
    e.removeFixedStepSystem(&sys);
}
