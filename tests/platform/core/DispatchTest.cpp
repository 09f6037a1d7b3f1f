#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "support/Probe.h"

using namespace cl;
using cl::test::Probe;

namespace {

// Turns another component on or off from its own Update.
class Switcher : public Component {
public:
    Ref<Component> target;
    bool turnOn = true;
    static void bind(Binder<Switcher>&) {}
    void Update() override {
        if (Component* c = target.get()) c->setEnabled(turnOn);
    }
};

// A family of types, to check each component is called through its own type's override.
class Walker : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::vector<Walker*> wake;  // turned on from this one's Update
    static void bind(Binder<Walker>&) {}
    void Update() override { note("walker"); }
    void LateUpdate() override { note("late walker"); }

protected:
    void note(const char* what) {
        journal->push_back(gameObject().name() + " " + what);
        for (Walker* w : wake) w->setEnabled(true);
    }
};
class Runner : public Walker {
public:
    static void bind(Binder<Runner>&) {}
    void Update() override { note("runner"); }
};
class Unlisted : public Walker {  // never registered
public:
    void Update() override { note("unlisted"); }
};

class Dispatch : public test::ProbeScene {
protected:
    std::vector<std::string> updates() const {
        std::vector<std::string> out;
        for (const auto& s : j)
            if (s.size() > 7 && s.compare(s.size() - 7, 7, ".Update") == 0) out.push_back(s.substr(0, s.size() - 7));
        return out;
    }
};

} // namespace

TEST_F(Dispatch, UpdatesKeepCreationOrderThroughDisableEnableAndSceneMoves) {
    Probe& a = probe("a", true);
    Probe& b = probe("b", true);
    Probe& c = probe("c", true);
    Probe& d = probe("d", true);
    e.frame(16667);
    b.setEnabled(false);
    c.gameObject().SetActive(false);
    e.frame(16667);
    c.gameObject().SetActive(true);
    b.setEnabled(true);
    j.clear();
    e.frame(16667);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "b", "c", "d"}));

    // Kept across loads: the object now belongs to the first scene, so it goes first.
    e.dontDestroyOnLoad(d.gameObject());
    add(a.gameObject(), "a2", true);  // a later component of an early object: after a's first
    j.clear();
    e.frame(16667);
    EXPECT_EQ(updates(), (std::vector<std::string>{"d", "a", "a2", "b", "c"}));
}

TEST_F(Dispatch, ChangesMadeDuringUpdateFollowTheWalkOrder) {
    e.types().add<Switcher>("Switcher");
    Probe& early = probe("early", true);
    GameObject& s = e.createObject("switch", scene);
    Switcher& onEarly = s.AddComponent<Switcher>();
    Switcher& onLate = s.AddComponent<Switcher>();
    Probe& late = probe("late", true);
    e.frame(16667);
    early.setEnabled(false);
    late.setEnabled(false);
    onEarly.target = &early;
    onLate.target = &late;
    j.clear();
    e.frame(16667);
    EXPECT_EQ(updates(), (std::vector<std::string>{"late"})) << "one ahead of the walk runs this frame";
    j.clear();
    e.frame(16667);
    EXPECT_EQ(updates(), (std::vector<std::string>{"early", "late"})) << "one behind it from the next frame";

    // Turned off ahead of the walk: skipped at once.
    onLate.turnOn = false;
    j.clear();
    e.frame(16667);
    EXPECT_EQ(updates(), (std::vector<std::string>{"early"}));
}

TEST_F(Dispatch, ComponentsRemovedOrDestroyedDuringAFrameAreNotCalledAgain) {
    std::vector<Probe*> ps;
    for (int i = 0; i < 50; ++i) ps.push_back(&probe("p" + std::to_string(i), true));
    e.frame(16667);
    for (int i = 0; i < 50; i += 2) e.destroy(ps[size_t(i)]->gameObject());
    for (int i = 1; i < 50; i += 4) e.destroy(*ps[size_t(i)]);
    j.clear();
    e.frame(16667);  // destroyed objects stop at once; removed components run until the frame ends
    EXPECT_EQ(updates().size(), 25u);
    j.clear();
    e.frame(16667);
    std::vector<std::string> want;
    for (int i = 3; i < 50; i += 4) want.push_back("p" + std::to_string(i));
    EXPECT_EQ(updates(), want);
}

TEST_F(Dispatch, EachComponentRunsItsOwnTypesOverrideInCreationOrder) {
    e.types().add<Walker>("Walker");
    e.types().add<Runner>("Runner");
    auto make = [&](const char* name, auto tag) -> Walker& {
        Walker& w = e.createObject(name, scene).AddComponent<decltype(tag)>();
        w.journal = &j;
        return w;
    };
    make("a", Walker{});
    make("b", Runner{});
    make("c", Runner{});
    make("d", Unlisted{});
    make("e", Walker{});
    // A copy made by type name runs the same code.
    GameObject& copy = e.instantiate(make("f", Runner{}).gameObject());
    copy.setName("g");
    static_cast<Walker&>(*copy.components().front()).journal = &j;
    e.frame(16667);
    EXPECT_EQ(j, (std::vector<std::string>{"a walker", "b runner", "c runner", "d unlisted", "e walker",
                                           "f runner", "g runner", "a late walker", "b late walker",
                                           "c late walker", "d late walker", "e late walker", "f late walker",
                                           "g late walker"}));
}

TEST_F(Dispatch, OneTypesRunCallsWhatItsCallsTurnOnAheadOfIt) {
    e.types().add<Walker>("Walker");
    std::vector<Walker*> ws;
    for (int i = 0; i < 40; ++i) {
        Walker& w = e.createObject("w" + std::to_string(i), scene).AddComponent<Walker>();
        w.journal = &j;
        ws.push_back(&w);
    }
    e.frame(16667);
    // Most of the list off for a frame, so their places go; then the first turns them all back
    // on from inside the run.
    for (int i = 10; i < 40; ++i) ws[size_t(i)]->setEnabled(false);
    e.frame(16667);
    ws[0]->wake.assign(ws.begin() + 10, ws.end());
    j.clear();
    e.frame(16667);
    std::vector<std::string> want;
    for (int i = 0; i < 40; ++i) want.push_back("w" + std::to_string(i) + " walker");
    for (int i = 0; i < 40; ++i) want.push_back("w" + std::to_string(i) + " late walker");
    EXPECT_EQ(j, want);
}
