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
