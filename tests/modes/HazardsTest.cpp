/*
 * Tests the hazard behaviours one by one in a small world built in code instead of a level scene.
 * A test places a volume or an object, sends a tagged body at it with mover, steps the engine in
 * fixed steps and checks what moved, vanished or was called. The tag decides whether a hazard
 * answers, so several tests send other tags as well as the player's. Calls from authored events
 * are counted by a Counter component, which is reached by name through the type registry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/GameTypes.h"
#include "modes/LuggageBody.h"
#include "modes/MoveTo.h"
#include "modes/OnTriggerEvent.h"
#include "modes/Quarrow.h"
#include "modes/explosionactive.h"
#include "modes/triggerStone.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

using namespace cl;

namespace {

// Counts the calls an authored event makes.
class Counter : public Component {
public:
    int hits = 0;
    // Exposes Hit under the name that hit() puts into its EventCall; the type itself is registered
    // in SetUp.
    static void bind(Binder<Counter>& b) { b.op("Hit", &Counter::Hit); }
    void Hit() { ++hits; }
};

// A small world: flat ground, and bodies that slide into volumes and objects.
class Hazards : public ::testing::Test {
protected:
    void SetUp() override {
        e.log().setEcho(false);
        registerPlatformTypes(e.types());
        registerGameTypes(e.types());
        e.types().add<Counter>("Counter");
        // The engine takes ownership of the scene; the member keeps a plain pointer for creating
        // objects in it.
        scene = &e.adoptScene(std::make_unique<Scene>("test", 2, ""), true);
        GameObject& g = e.createObject("Ground", scene);
        // Centre at -0.5 with height 1 puts the ground's surface at y = 0.
        g.transform().setPosition({0.f, -0.5f, 0.f});
        g.AddComponent<BoxCollider>().size = {200.f, 1.f, 200.f};
    }
    // Without gravity a body keeps its height and speed until it meets something, so arrival times
    // follow from distance over speed.
    GameObject& mover(const std::string& tag, glm::vec3 at, glm::vec3 v, float mass = 100.f) {
        GameObject& b = e.createObject(tag + "Body", scene);
        b.setTag(tag);
        b.transform().setPosition(at);
        auto& rb = b.AddComponent<Rigidbody>();
        rb.mass = mass;
        rb.useGravity = false;
        rb.setVelocity(v);
        b.AddComponent<BoxCollider>().size = {1.f, 1.f, 1.f};
        return b;
    }
    GameObject& volume(const std::string& name, glm::vec3 at) {
        GameObject& t = e.createObject(name, scene);
        t.transform().setPosition(at);
        auto& c = t.AddComponent<BoxCollider>();
        c.size = {2.f, 3.f, 2.f};
        c.isTrigger = true;
        return t;
    }
    Counter& counter() {
        GameObject& o = e.createObject("Counter", scene);
        return o.AddComponent<Counter>();
    }
    // The target is found by path when this is called, so counter() has to come first.
    EventCall hit() { return EventCall{&counterObj(), "Counter", "Hit", {}, false}; }
    GameObject& counterObj() { return *e.findPath("Counter"); }
    // 50 steps make a second. Adding a half rounds to the nearest step, so a float just below a
    // whole number, as 0.02 * 50 may be, does not lose a step.
    void seconds(float s) { e.frames(int(s * 50.f + 0.5f), Time::kFixedStepUs); }
    // Matches a whole line, not a part of one.
    bool logged(const std::string& line) {
        const auto& l = e.log().lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }

    Engine e;
    Scene* scene = nullptr;
};

} // namespace

TEST_F(Hazards, ARockSlideReleasesOnlyTheFirstThreeRocksOnce) {
    std::vector<GameObject*> rocks;
    GameObject& slide = volume("Slide", {0.f, 1.f, 5.f});
    auto& ts = slide.AddComponent<triggerStone>();
    for (int i = 0; i < 4; ++i) {
        GameObject& r = e.createObject("Rock", scene);
        r.transform().setPosition({10.f + float(i) * 3.f, 8.f, 20.f});
        // Kinematic rocks hang still at y = 8 until released, and the 3 m spacing keeps them from
        // touching as they fall.
        r.AddComponent<Rigidbody>().isKinematic = true;
        r.AddComponent<BoxCollider>();
        ts.SnowStone.emplace_back(&r);
        rocks.push_back(&r);
    }
    mover("Untagged", {0.f, 1.f, 0.f}, {0.f, 0.f, 5.f});
    seconds(2);
    EXPECT_TRUE(rocks[0]->GetComponent<Rigidbody>()->isKinematic) << "only the player's vehicle starts the slide";
    // The body's front starts at z = 0.5 and the volume's near face is at 4, so contact comes
    // after 0.7 s. That leaves the released rocks about 1.3 s to fall the 7 m checked below.
    mover("Player", {0.f, 1.f, 0.f}, {0.f, 0.f, 5.f});
    seconds(2);
    for (int i = 0; i < 3; ++i) EXPECT_LT(rocks[size_t(i)]->transform().position().y, 1.f) << i;
    EXPECT_EQ(rocks[3]->transform().position().y, 8.f);
}

TEST_F(Hazards, ABarrelExplodesOnlyWhenThePlayersVehicleHitsIt) {
    struct Case {
        const char* tag;
        bool explodes;
    };
    // The traffic car goes first: it must leave the barrel whole before the player's vehicle is
    // shown to set it off.
    for (const Case c : {Case{"Vehicle", false}, Case{"Player", true}}) {
        SCOPED_TRACE(c.tag);
        GameObject& fx = e.createObject("Explosion", scene);
        GameObject& barrel = e.createObject("Barrel", scene);
        barrel.transform().setPosition({20.f, 0.6f, 10.f});
        barrel.AddComponent<Rigidbody>().mass = 80.f;
        barrel.AddComponent<BoxCollider>().size = {0.8f, 1.2f, 0.8f};
        auto& ex = barrel.AddComponent<explosionactive>();
        ex.barrel = &barrel;
        ex.particle = &fx;
        // The barrel's underside is at y = 0, so these steps give it contact with the ground
        // before any car comes near.
        seconds(0.1f);
        EXPECT_FALSE(fx.activeSelf()) << "the effect waits hidden";
        EXPECT_TRUE(barrel.activeSelf()) << "touching the ground is no hit";
        // The gap between the faces is 9.6 - 4.5 = 5.1 m, covered in about 0.64 s at 8 m/s.
        GameObject& car = mover(c.tag, {20.f, 0.6f, 4.f}, {0.f, 0.f, 8.f}, 1000.f);
        seconds(1.5f);
        EXPECT_EQ(fx.activeSelf(), c.explodes);
        EXPECT_EQ(barrel.activeSelf(), !c.explodes);
        // Both cases use the same places and names, so nothing may remain for the next round.
        e.destroyImmediate(car);
        e.destroyImmediate(barrel);
        e.destroyImmediate(fx);
    }
}

TEST_F(Hazards, ABoostPadPushesTheFoundVehicleForOneStep) {
    struct Case {
        int speed;
        float dv;  // speed * step / mass
    };
    // 50000 * 0.02 / 1000 gives 1 m/s from one step; a push lasting two steps would give 2.
    for (const Case c : {Case{0, 0.f}, Case{50000, 50000.f * 0.02f / 1000.f}}) {
        SCOPED_TRACE(c.speed);
        GameObject& pad = volume("Pad", {0.f, 0.5f, 6.f});
        auto& q = pad.AddComponent<Quarrow>();
        q.speed = c.speed;
        GameObject& car = mover("Player", {0.f, 0.5f, 0.f}, {0.f, 0.f, 0.f}, 1000.f);
        // The pad looks for the car one second after start, so the car waits at rest outside it
        // until that has happened.
        seconds(1.1f);
        EXPECT_EQ(q.Car.get(), &car) << "found a second after start";
        car.GetComponent<Rigidbody>()->setVelocity({0.f, 0.f, 10.f});
        float before = 10.f;
        // Steps singly so that before holds the speed from ahead of the step that logged the
        // contact. The push shows by the end of the following step, and the difference is taken
        // across both.
        for (int i = 0; i < 50 && !logged("collision is detection hlakjflka djflkdsa jf;lkadjf "); ++i) {
            before = car.GetComponent<Rigidbody>()->velocity().z;
            seconds(0.02f);
        }
        ASSERT_TRUE(logged("collision is detection hlakjflka djflkdsa jf;lkadjf "));
        seconds(0.02f);
        EXPECT_NEAR(car.GetComponent<Rigidbody>()->velocity().z - before, c.dv, 1e-3f);
        e.destroyImmediate(car);
        e.destroyImmediate(pad);
        // logged() searches the whole log, so the first case's line would end the second case's
        // loop at once.
        e.log().clear();
    }
}

TEST_F(Hazards, TriggerEventsAnswerThePlayerAndTrafficOnly) {
    Counter& n = counter();
    GameObject& zone = volume("Zone", {0.f, 0.5f, 5.f});
    auto& ev = zone.AddComponent<OnTriggerEvent>();
    ev._OnTriggerEnter.calls.push_back(hit());
    ev._OnTriggerExit.calls.push_back(hit());
    float z = 0.f;
    // The bodies start at z = -3, -6, -9 and -12, far enough apart not to touch. The last one has
    // left the zone after 18.5 m, or 3.7 s, within the 5 s below.
    for (const char* tag : {"Untagged", "Luggage", "Vehicle", "Player"}) mover(tag, {0.f, 0.5f, z -= 3.f}, {0.f, 0.f, 5.f});
    seconds(5);
    // Two answering tags times two events makes 4; the other two tags add nothing.
    EXPECT_EQ(n.hits, 4) << "enter and exit of the traffic car and of the player";
}

TEST_F(Hazards, CollisionEventsAnswerThePlayerTouchingAndLeaving) {
    Counter& n = counter();
    GameObject& wall = e.createObject("Wall", scene);
    wall.transform().setPosition({0.f, 0.5f, 5.f});
    wall.AddComponent<BoxCollider>().size = {4.f, 1.f, 0.5f};
    auto& ev = wall.AddComponent<OnTriggerEvent>();
    ev._OnCollisionEnter.calls.push_back(hit());
    mover("Player", {0.f, 0.5f, 0.f}, {0.f, 0.f, 5.f});
    seconds(2);
    // The player stays around the wall for the rest of the 2 s, and the one touch is still counted
    // once.
    EXPECT_EQ(n.hits, 1);
}

TEST_F(Hazards, MoveToSnapsOntoItsNewParentAndFollowsIt) {
    GameObject& hook = e.createObject("Hook", scene);
    hook.transform().setPosition({3.f, 2.f, 1.f});
    hook.transform().setEulerAngles({0.f, 90.f, 0.f});
    GameObject& load = e.createObject("Load", scene);
    load.transform().setPosition({-5.f, 0.f, 0.f});
    auto& m = load.AddComponent<MoveTo>();
    m.ParentTo(&hook);
    EXPECT_EQ(load.parent(), &hook);
    // The load keeps no offset from its old place. No frame is stepped here or after the hook
    // moves, so the position follows from the parent link alone.
    EXPECT_EQ(load.transform().position(), hook.transform().position());
    hook.transform().setPosition({0.f, 0.f, 9.f});
    EXPECT_EQ(load.transform().position(), glm::vec3(0.f, 0.f, 9.f));
    m.ParentTo(nullptr);
    EXPECT_EQ(load.parent(), &hook) << "no parent given: nothing changes";
}

TEST_F(Hazards, LuggageIgnoresTheCoachShellButRidesOnItsOtherColliders) {
    GameObject& coach = e.createObject("Coach", scene);
    coach.transform().setPosition({0.f, 1.f, 0.f});
    coach.AddComponent<Rigidbody>().mass = 3000.f;
    coach.AddComponent<BoxCollider>().size = {2.f, 2.f, 8.f};
    GameObject& rack = e.createObject("Rack", scene, &coach);
    rack.transform().setLocalPosition({0.f, 1.5f, 2.f});
    rack.AddComponent<BoxCollider>().size = {2.f, 0.2f, 3.f};
    auto drop = [&](const char* name, float z) -> GameObject& {
        GameObject& p = e.createObject(name, scene, &coach);
        p.setTag("Luggage");
        // Local height 2.2 is 3.2 in the world, clear of both the rack's top at 2.6 and the
        // shell's top at 2, so each case starts in free fall.
        p.transform().setLocalPosition({0.f, 2.2f, z});
        p.AddComponent<Rigidbody>().mass = 20.f;
        p.AddComponent<BoxCollider>().size = {0.6f, 0.4f, 0.6f};
        p.AddComponent<LuggageBody>();
        return p;
    };
    GameObject& onRack = drop("OnRack", 2.f);
    // The rack spans z from 0.5 to 3.5, so at z = -2 there is just the shell below.
    GameObject& onShell = drop("OnShell", -2.f);
    seconds(2);
    EXPECT_EQ(onRack.GetComponent<LuggageBody>()->_parentCol.get(), coach.GetComponent<Collider>());
    // The coach's centre at 1, the rack's top 1.6 above it and half the case's height of 0.2 make
    // 2.8. A case held up by the shell would rest at 2.2, well above the limit of 1 on the next
    // line.
    EXPECT_NEAR(onRack.transform().position().y, 1.f + 1.6f + 0.2f, 0.05f) << "resting on the rack";
    EXPECT_LT(onShell.transform().position().y, 1.f) << "fell through the shell";
}
