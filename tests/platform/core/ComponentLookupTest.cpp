#include <gtest/gtest.h>

#include <utility>

#include "platform/core/Engine.h"

using namespace cl;

namespace {

// A part that is not a component, put ahead of the component base in some of the types below,
// so that their component part and their other parts start at different addresses.
struct Horn {
    virtual ~Horn() = default;
    int honks = 0;
};
struct Lamp {
    virtual ~Lamp() = default;
    double watts = 0;
};

class Plain : public Component {};
class Loud : public Horn, public Component {};
class Bright : public Lamp, public Horn, public Component {};
class Louder : public Loud {};
class OtherBright : public Lamp, public Component {};

// Many more types, so that lookups must cope with far more types than they keep answers for.
template <int N>
class Filler : public Component {};

template <int... N>
void addFillers(GameObject& o, std::integer_sequence<int, N...>) {
    (o.AddComponent<Filler<N>>(), ...);
}

} // namespace

TEST(ComponentLookup, EachLookupFindsTheFirstComponentOfThatKindAtItsOwnAddress) {
    Engine e;
    e.log().setEcho(false);
    e.adoptScene(std::make_unique<Scene>("test", 2, ""), true);

    // Objects hold the same types in different orders and mixes, asked in three rounds: answers
    // remembered while looking at one object are used on the others.
    GameObject& a = e.createObject("a");
    Plain& aPlain = a.AddComponent<Plain>();
    Bright& aBright = a.AddComponent<Bright>();
    Loud& aLoud = a.AddComponent<Loud>();
    GameObject& b = e.createObject("b");
    addFillers(b, std::make_integer_sequence<int, 80>{});
    Louder& bLouder = b.AddComponent<Louder>();
    Loud& bLoud = b.AddComponent<Loud>();
    GameObject& c = e.createObject("c");
    OtherBright& cOther = c.AddComponent<OtherBright>();
    Plain& cPlain = c.AddComponent<Plain>();

    struct Case {
        const char* what;
        const void* got;
        const void* want;
    };
    for (int round = 0; round < 3; ++round) {
        const Case cases[] = {
            {"a Plain", a.GetComponent<Plain>(), &aPlain},
            {"a Horn: the Bright's horn part, the first horn", a.GetComponent<Horn>(), static_cast<Horn*>(&aBright)},
            {"a Lamp", a.GetComponent<Lamp>(), static_cast<Lamp*>(&aBright)},
            {"a Loud", a.GetComponent<Loud>(), &aLoud},
            {"a Louder: none", a.GetComponent<Louder>(), nullptr},
            {"b Horn: the Louder's", b.GetComponent<Horn>(), static_cast<Horn*>(&bLouder)},
            {"b Loud: a Louder is one", b.GetComponent<Loud>(), static_cast<Loud*>(&bLouder)},
            {"b Lamp: none", b.GetComponent<Lamp>(), nullptr},
            {"b Plain: none among the fillers", b.GetComponent<Plain>(), nullptr},
            {"b Filler<79>, the eightieth", b.GetComponent<Filler<79>>(), b.components()[79].get()},
            {"c Lamp: OtherBright's", c.GetComponent<Lamp>(), static_cast<Lamp*>(&cOther)},
            {"c Horn: none", c.GetComponent<Horn>(), nullptr},
            {"c Plain", c.GetComponent<Plain>(), &cPlain},
            {"found in the scene: the first Horn", e.FindObjectOfType<Horn>(), static_cast<Horn*>(&aBright)},
        };
        for (const Case& k : cases) EXPECT_EQ(k.got, k.want) << k.what << ", round " << round;
    }
    EXPECT_NE(static_cast<const void*>(static_cast<Horn*>(&aBright)), static_cast<const void*>(static_cast<Component*>(&aBright)))
        << "the fixture must hold a type whose parts start at different addresses";

    const std::vector<Horn*> horns = e.FindObjectsOfType<Horn>();
    ASSERT_EQ(horns.size(), 4u);
    EXPECT_EQ(horns[0], static_cast<Horn*>(&aBright));
    EXPECT_EQ(horns[1], static_cast<Horn*>(&aLoud));
    EXPECT_EQ(horns[2], static_cast<Horn*>(&bLouder));
    EXPECT_EQ(horns[3], static_cast<Horn*>(&bLoud));
    aBright.honks = 3;
    EXPECT_EQ(a.GetComponent<Horn>()->honks, 3);
}
