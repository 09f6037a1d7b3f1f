/*
 * Checks how components are reached by name and by reference: operations called with converted
 * arguments, events that fan out to stored calls, references rewired when an object is copied, and
 * fields read back as values. Each test works on the Probe that the fixture puts on object "o",
 * and reads the results from the probe's fields, the journal j or the log.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/Probe.h"

using namespace cl;
using cl::test::Probe;

namespace {
class Binding : public test::ProbeScene {
protected:
    void SetUp() override {
        // The base set-up must come first, because the object is created in the scene it prepares.
        ProbeScene::SetUp();
        p = &e.createObject("o", scene).AddComponent<Probe>();
    }
    Probe* p = nullptr;
};
} // namespace

TEST_F(Binding, CallByNameConvertsItsArgument) {
    struct Case {
        const char* op;
        Arg arg;
        bool ok;
    };
    GameObject& target = e.createObject("t", scene);
    // A whole number widens to a float, but 1.5 is not cut to an int and 1 is not taken for a
    // bool. An unknown name fails as well.
    const Case cases[] = {
        {"SetNumber", Arg{7}, true},       {"SetNumber", Arg{1.5f}, false}, {"SetRatio", Arg{2}, true},
        {"SetFlag", Arg{true}, true},      {"SetFlag", Arg{1}, false},      {"SetText", Arg{std::string("x")}, true},
        {"SetOther", Arg{Ref<GameObject>(&target)}, true}, {"Ping", Arg{}, true}, {"Nope", Arg{}, false},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_EQ(e.callOperation(*p, c.op, c.arg, &err), c.ok) << c.op << ": " << err;
    }
    // SetNumber(1.5) was tried after SetNumber(7), so the 7 also shows that a refused call leaves
    // the field alone.
    EXPECT_EQ(p->number, 7);
    EXPECT_EQ(p->ratio, 2.f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->text, "x");
    EXPECT_EQ(p->other.get(), &target);
}

TEST_F(Binding, EventRaisesCallsInOrderWithFixedOrRaisedArgument) {
    GameObject& o2 = e.createObject("o2", scene);
    add(o2, "probe");
    // The last value in each entry picks the argument: false passes the stored 3, true passes
    // whatever Invoke was given, here 9.
    p->onPoke.calls = {
        {Ref<GameObject>(&o2), "Probe", "SetNumber", Arg{3}, false},
        {Ref<GameObject>(&o2), "Probe", "SetNumber", Arg{}, true},
    };
    p->onPoke.Invoke(Arg{9});
    EXPECT_EQ(j, (std::vector<std::string>{"probe.SetNumber(3)", "probe.SetNumber(9)"}));
    // A removed target is skipped quietly.
    e.destroy(o2);
    e.frame(16667);
    p->onPoke.Invoke(Arg{1});
    EXPECT_TRUE(e.log().lines().empty());
}

TEST_F(Binding, CopyRewiresReferencesInsideTheCopy) {
    GameObject& root = p->gameObject();
    GameObject& child = e.createObject("child", scene, &root);
    Probe& cp = child.AddComponent<Probe>();
    GameObject& outside = e.createObject("outside", scene);
    p->other = &child;    // inside
    p->peer = &cp;        // inside, a component
    cp.other = &outside;  // outside the copy
    p->number = 42;
    p->list = {1, 2, 3};
    p->onPoke.calls = {{Ref<GameObject>(&child), "Probe", "Ping", Arg{}, true}};
    child.transform().setLocalPosition({0, 1, 0});

    GameObject& copy = e.instantiate(root, glm::vec3(10, 0, 0), std::nullopt);
    Probe* pc = copy.GetComponent<Probe>();
    ASSERT_NE(pc, nullptr);
    GameObject* copyChild = copy.findChild("child");
    ASSERT_NE(copyChild, nullptr);
    EXPECT_NE(copyChild, &child);
    // References to objects within the copied tree must point at their counterparts in the copy,
    // and this holds for components and event targets too. The one leading outside keeps its
    // target.
    EXPECT_EQ(pc->other.get(), copyChild);
    EXPECT_EQ(pc->peer.get(), copyChild->GetComponent<Probe>());
    EXPECT_EQ(copyChild->GetComponent<Probe>()->other.get(), &outside);
    EXPECT_EQ(pc->onPoke.calls.at(0).target.get(), copyChild);
    EXPECT_EQ(pc->number, 42);
    EXPECT_EQ(pc->list, (std::vector<int>{1, 2, 3}));
    // The copy's root is placed at x = 10 and the child keeps its local offset (0, 1, 0), so it
    // ends up at (10, 1, 0).
    EXPECT_FLOAT_EQ(copyChild->transform().position().x, 10.f);
    EXPECT_FLOAT_EQ(copyChild->transform().position().y, 1.f);
}

TEST_F(Binding, FieldsReadBackByName) {
    p->number = 5;
    p->turn = glm::quat(glm::radians(glm::vec3(0, 90, 0)));
    const TypeInfo& t = *p->typeInfo();
    EXPECT_EQ(t.field("number")->get(p).toText(), "5");
    const Value turn = t.field("turn")->get(p);
    // A rotation reads back as three angles in degrees, not as four quaternion parts; the
    // tolerance covers the float round trip.
    ASSERT_EQ(turn.items.size(), 3u);
    EXPECT_NEAR(turn.items[1].asDouble(), 90.0, 1e-3);
    EXPECT_EQ(t.field("other")->get(p).kind, Value::Kind::Null);
}
