/*
 * Runs the physics world through whole engine frames and checks motion, contact callbacks,
 * raycasts and repeatability. The fixture owns an engine with one scene and offers helpers that
 * build a ground box, balls and triggers. A logging component on chosen objects writes each
 * callback it handles into the fixture's shared journal; tests step the engine, then take the
 * journal and compare its exact order. Tests that need engines of their own, for the bit-for-bit
 * comparison and the moved static colliders, set them up separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace cl;

namespace {

// Writes every contact callback it gets as "Receiver.Kind(Other)".
class ContactLog : public Component {
public:
    // Borrowed, not owned: it points at the fixture's vector, and while it is null callbacks are
    // dropped without a record.
    std::vector<std::string>* journal = nullptr;
    bool destroyOtherOnEnter = false;
    static void bind(Binder<ContactLog>&) {}
    void note(const char* kind, const GameObject& other) {
        if (journal) journal->push_back(gameObject().name() + "." + kind + "(" + other.name() + ")");
    }
    void OnTriggerEnter(Collider& o) override {
        note("Enter", o.gameObject());
        // The object must still be readable after this call, because the exit that follows is
        // logged with its name.
        if (destroyOtherOnEnter) engine().destroy(o.gameObject());
    }
    void OnTriggerStay(Collider& o) override { note("Stay", o.gameObject()); }
    void OnTriggerExit(Collider& o) override { note("Exit", o.gameObject()); }
    void OnCollisionEnter(const Collision& c) override {
        note("Hit", *c.gameObject());
        // Kept from the latest enter only, so a test can check which way the normal points on the
        // receiver's side.
        lastNormal = c.normal;
    }
    void OnCollisionExit(const Collision& c) override { note("Part", *c.gameObject()); }
    glm::vec3 lastNormal{0.f};
};

class Physics : public ::testing::Test {
protected:
    void SetUp() override {
        e.log().setEcho(false);
        registerPhysicsTypes(e.types());
        e.types().add<ContactLog>("ContactLog");
        scene = &e.adoptScene(std::make_unique<Scene>("test", 2, ""), true);
    }
    GameObject& ground() {
        GameObject& g = e.createObject("Ground", scene);
        g.transform().setPosition({0.f, -0.5f, 0.f});
        // One metre high and centred at y -0.5, so the top face lies at y 0 and a ball of radius
        // 0.5 rests with its centre at 0.5.
        g.AddComponent<BoxCollider>().size = {40.f, 1.f, 40.f};
        return g;
    }
    // A kinematic ball is not moved by gravity, so it stays where the test puts it and contacts
    // change only when the test moves it.
    GameObject& ball(const std::string& name, glm::vec3 at, float radius = 0.5f, bool kinematic = false) {
        GameObject& b = e.createObject(name, scene);
        b.transform().setPosition(at);
        auto& rb = b.AddComponent<Rigidbody>();
        rb.isKinematic = kinematic;
        b.AddComponent<SphereCollider>().radius = radius;
        return b;
    }
    GameObject& trigger(const std::string& name, glm::vec3 at, glm::vec3 size) {
        GameObject& t = e.createObject(name, scene);
        t.transform().setPosition(at);
        auto& c = t.AddComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = true;
        return t;
    }
    ContactLog& logOn(GameObject& o) {
        auto& l = o.AddComponent<ContactLog>();
        l.journal = &journal;
        return l;
    }
    void steps(int n) { e.frames(n, Time::kFixedStepUs); }
    // Handing out the journal also empties it, so each comparison covers just the callbacks since
    // the previous take.
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    // Outlives the engine: closing the scene still sends the exits of what was touching.
    std::vector<std::string> journal;
    // Members are destroyed in reverse order of declaration, so the engine has to stay declared
    // after the journal its components write to.
    Engine e;
    // Owned by the engine, which adopted it; this is only a handle for creating objects.
    Scene* scene = nullptr;
};

} // namespace

TEST_F(Physics, BodyFallsUnderGravityAndRestsOnStaticBox) {
    ground();
    GameObject& b = ball("Ball", {0.f, 5.f, 0.f});
    // For n = 10 the sum n(n+1)/2 is 55, so the drop is 9.81 * 0.0004 * 55, about 0.216 m, and the
    // ball is near y 4.784.
    steps(10);
    // Semi-implicit Euler: after n steps the drop is g dt^2 n(n+1)/2.
    EXPECT_NEAR(b.transform().position().y, 5.f - 9.81f * 0.02f * 0.02f * 55.f, 1e-3f);
    // Falling the rest of the way takes under a second of these four, which leaves time to settle
    // before speed is checked.
    steps(200);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(b.GetComponent<Rigidbody>()->velocity()), 0.f, 0.05f);
}

TEST_F(Physics, ForceModesChangeVelocityAsComputedByHand) {
    struct Case {
        ForceMode mode;
        float expected;  // mass 2, push 10 along x, one step of 0.02 s
    };
    // By hand the speeds are 0.1, 0.2, 5 and 10: Force uses both time and mass, Acceleration only
    // time, Impulse only mass, and VelocityChange neither.
    const Case cases[] = {
        {ForceMode::Force, 10.f * 0.02f / 2.f},
        {ForceMode::Acceleration, 10.f * 0.02f},
        {ForceMode::Impulse, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f},
    };
    for (const Case& c : cases) {
        GameObject& o = e.createObject("Box", scene);
        o.transform().setPosition({0.f, 100.f, 0.f});
        auto& rb = o.AddComponent<Rigidbody>();
        rb.mass = 2.f;
        rb.useGravity = false;
        rb.angularDrag = 0.f;
        o.AddComponent<BoxCollider>();
        rb.AddForce({10.f, 0.f, 0.f}, c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-5f) << int(c.mode);
        steps(1);  // the push is not repeated
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-5f) << int(c.mode);
        // Removed at once, since the next case creates its box at the same spot and the two would
        // collide.
        e.destroyImmediate(o);
    }
}

TEST_F(Physics, TriggerEnterStayExitInStableOrderToBothSides) {
    GameObject& t = trigger("T", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f});
    logOn(t);
    // A starts at x -6 and B at x 6, both well clear of the trigger, which spans -1 to 1 on each
    // axis.
    GameObject& a = ball("A", {-6.f, 0.f, 0.f}, 0.5f, true);
    logOn(a);
    // B's shape sits on a child: the child and the body's object both hear of it.
    GameObject& b = e.createObject("B", scene);
    b.transform().setPosition({6.f, 0.f, 0.f});
    b.AddComponent<Rigidbody>().isKinematic = true;
    logOn(b);
    GameObject& bs = e.createObject("BShape", scene, &b);
    bs.AddComponent<SphereCollider>().radius = 0.5f;
    logOn(bs);

    steps(1);
    EXPECT_TRUE(take().empty());
    a.transform().setPosition({0.f, 0.f, 0.f});
    steps(1);
    // Within a pair the trigger's side is told first, then the object that entered.
    EXPECT_EQ(take(), (std::vector<std::string>{"T.Enter(A)", "A.Enter(T)"}));
    b.transform().setPosition({0.4f, 0.f, 0.f});
    steps(1);
    // Enters of a step come before its stays, although A was inside first. For B the collider's
    // own object hears it before the object holding the body, and the trigger sees the child's
    // name, since that is where the collider sits.
    EXPECT_EQ(take(), (std::vector<std::string>{"T.Enter(BShape)", "BShape.Enter(T)", "B.Enter(T)", "T.Stay(A)",
                                                "A.Stay(T)"}));
    a.transform().setPosition({0.f, 10.f, 0.f});
    steps(1);
    // Stays are sent before exits, so a full step runs enter, stay, exit.
    EXPECT_EQ(take(), (std::vector<std::string>{"T.Stay(BShape)", "BShape.Stay(T)", "B.Stay(T)", "T.Exit(A)",
                                                "A.Exit(T)"}));
    steps(3);
    EXPECT_EQ(take().size(), 9u);  // three stays a step, no repeated enter
    b.transform().setPosition({6.f, 0.f, 0.f});
    steps(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"T.Exit(BShape)", "BShape.Exit(T)", "B.Exit(T)"}));
}

TEST_F(Physics, TriggerNeedsExactOverlapNotJustBoundingBoxes) {
    GameObject& t = e.createObject("T", scene);
    auto& sphere = t.AddComponent<SphereCollider>();
    sphere.radius = 1.f;
    sphere.isTrigger = true;
    logOn(t);
    // Inside the sphere's bounding box, outside the sphere (nearest corner 1.2 m away).
    GameObject& box = e.createObject("Box", scene);
    box.transform().setPosition({0.95f, 0.95f, 0.f});
    box.AddComponent<Rigidbody>().isKinematic = true;
    box.AddComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    steps(5);
    EXPECT_TRUE(take().empty());
    // The nearest corner is now (0.4, 0.4), about 0.57 m from the centre and so within the radius
    // of 1.
    box.transform().setPosition({0.5f, 0.5f, 0.f});
    steps(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"T.Enter(Box)"}));
}

TEST_F(Physics, TriggersIgnoreStaticGeometryAndOtherTriggers) {
    GameObject& t = trigger("T", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f});
    logOn(t);
    GameObject& wall = e.createObject("Wall", scene);
    // Wall and both triggers overlap around the origin, but none has a Rigidbody, and without one
    // no trigger callback is sent.
    wall.AddComponent<BoxCollider>();
    logOn(wall);
    GameObject& other = trigger("T2", {0.5f, 0.f, 0.f}, {2.f, 2.f, 2.f});
    logOn(other);
    steps(3);
    EXPECT_TRUE(take().empty());
}

TEST_F(Physics, DeactivatingAnObjectInsideATriggerGivesExit) {
    GameObject& t = trigger("T", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f});
    logOn(t);
    GameObject& a = ball("A", {0.f, 0.f, 0.f}, 0.5f, true);
    logOn(a);
    steps(2);
    // Throws away the enter and stay of the first two steps so that the next comparison starts
    // with the deactivation.
    take();
    a.SetActive(false);
    steps(1);
    // The inactive side hears nothing; the trigger gets exactly one exit and no more stays.
    EXPECT_EQ(take(), (std::vector<std::string>{"T.Exit(A)"}));
    steps(2);
    EXPECT_TRUE(take().empty());
    // Coming back inside the trigger counts as a new entry, not as a stay that resumes.
    a.SetActive(true);
    steps(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"T.Enter(A)", "A.Enter(T)"}));
}

TEST_F(Physics, DestroyingTheOtherObjectInACallbackIsSafeAndGivesExit) {
    GameObject& t = trigger("T", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f});
    // Only the trigger logs, so the journal shows its side alone: it destroys each ball from
    // within the callback that reports it.
    logOn(t).destroyOtherOnEnter = true;
    ball("A", {0.f, 0.f, 0.f}, 0.5f, true);
    ball("B", {0.3f, 0.f, 0.f}, 0.5f, true);
    steps(1);
    // B's enter still arrives although A was destroyed just before it, and both exits follow in
    // the same frame with no stay between. The exits can name the balls, so they are sent while
    // the objects still exist.
    EXPECT_EQ(take(), (std::vector<std::string>{"T.Enter(A)", "T.Enter(B)", "T.Exit(A)", "T.Exit(B)"}));
    steps(3);
    EXPECT_TRUE(take().empty());
    // Once the frames have run, the object is gone from the engine, not merely out of the trigger.
    EXPECT_EQ(e.findPath("A"), nullptr);
}

TEST_F(Physics, CollisionEnterAndExitReachBothSides) {
    GameObject& g = ground();
    logOn(g);
    GameObject& b = ball("Ball", {0.f, 2.f, 0.f});
    ContactLog& bl = logOn(b);
    // The ball has 1.5 m to fall, about 28 steps, so for the rest of the 60 it lies on the ground;
    // lasting contact must give one enter and no exit.
    steps(60);
    EXPECT_EQ(take(), (std::vector<std::string>{"Ground.Hit(Ball)", "Ball.Hit(Ground)"}));
    EXPECT_NEAR(bl.lastNormal.y, 1.f, 1e-3f);  // from the ground towards the ball
    // Moving the ball away by hand ends the contact, and the exit is reported in the next step.
    b.transform().setPosition({0.f, 5.f, 0.f});
    steps(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"Ground.Part(Ball)", "Ball.Part(Ground)"}));
}

TEST_F(Physics, IgnoreCollisionLetsABodyPassThrough) {
    GameObject& g = ground();
    GameObject& b = ball("Ball", {0.f, 2.f, 0.f});
    logOn(b);
    PhysicsWorld::of(e).IgnoreCollision(*b.GetComponent<Collider>(), *g.GetComponent<Collider>());
    steps(60);
    // 60 steps of free fall are about 7.2 m, so the ball ends near y -5. Below -2 it is wholly
    // under the ground box, whose underside is at -1.
    EXPECT_LT(b.transform().position().y, -2.f);
    EXPECT_TRUE(take().empty());
}

TEST_F(Physics, RaycastReturnsTheNearestHitOrNone) {
    GameObject& near = e.createObject("Near", scene);
    near.transform().setPosition({5.f, 0.f, 0.f});
    near.AddComponent<BoxCollider>();
    GameObject& far = e.createObject("Far", scene);
    far.transform().setPosition({10.f, 0.f, 0.f});
    far.AddComponent<BoxCollider>();
    trigger("Zone", {2.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    struct Case {
        glm::vec3 dir;
        float max;
        bool triggers;
        const char* hit;  // null for a miss
        float distance;
    };
    // Near's face is at 5 - 0.5 = 4.5 and Zone's at 2 - 0.5 = 1.5. Zone is hit only when triggers
    // are asked for; a reach of 3 stops short of Near, and the last two rays point at nothing.
    const Case cases[] = {
        {{1.f, 0.f, 0.f}, 100.f, false, "Near", 4.5f},
        {{1.f, 0.f, 0.f}, 100.f, true, "Zone", 1.5f},
        {{1.f, 0.f, 0.f}, 3.f, false, nullptr, 0.f},
        {{-1.f, 0.f, 0.f}, 100.f, false, nullptr, 0.f},
        {{0.f, 1.f, 0.f}, 100.f, false, nullptr, 0.f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool got = PhysicsWorld::of(e).Raycast({0.f, 0.f, 0.f}, c.dir, c.max, hit, c.triggers);
        ASSERT_EQ(got, c.hit != nullptr) << c.dir.x << " " << c.max;
        // On a miss the hit record is not looked at.
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // Each ray that hits runs along +x from the origin, so the face met looks back along -x
        // and the point's x equals the distance.
        EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-4f);
    }
}

TEST_F(Physics, DisablingARigidbodyLeavesItsCollidersAsStaticGeometry) {
    ground();
    GameObject& b = ball("Ball", {0.f, 3.f, 0.f});
    b.GetComponent<Rigidbody>()->setEnabled(false);
    steps(30);
    // Compared exactly: with its body disabled the ball must not be moved at all, not even by a
    // rounding error.
    EXPECT_EQ(b.transform().position().y, 3.f);
    RaycastHit hit;
    // The ray comes from above and would reach the ground if the ball's collider had gone with the
    // body.
    ASSERT_TRUE(PhysicsWorld::of(e).Raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 20.f, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &b);
    b.GetComponent<Rigidbody>()->setEnabled(true);
    steps(60);
    EXPECT_LT(b.transform().position().y, 1.f);
}

namespace {
// Drops 30 tilted boxes in the given engine and returns two entries per box: its position, then
// the x, y and z of its rotation.
std::vector<glm::vec3> pile(Engine& e, int frames) {
    e.log().setEcho(false);
    registerPhysicsTypes(e.types());
    Scene& s = e.adoptScene(std::make_unique<Scene>("pile", 2, ""), true);
    GameObject& g = e.createObject("Ground", &s);
    g.transform().setPosition({0.f, -0.5f, 0.f});
    g.AddComponent<BoxCollider>().size = {40.f, 1.f, 40.f};
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 30; ++i) {
        GameObject& o = e.createObject("Box" + std::to_string(i), &s);
        // Heights grow by 1.1 m per box while x and z cycle through a few small offsets, so the
        // boxes land on one another and produce many contacts; box 29 starts at y 1 + 31.9 = 32.9.
        o.transform().setPosition({float(i % 3) * 0.6f, 1.f + float(i) * 1.1f, float(i % 5) * 0.3f});
        o.transform().setEulerAngles({float(i) * 7.f, float(i) * 13.f, 0.f});
        o.AddComponent<Rigidbody>().mass = 1.f + float(i % 4);
        o.AddComponent<BoxCollider>();
        boxes.push_back(&o);
    }
    // A frame of 16667 microseconds is shorter than the 0.02 s physics step, so frames and steps
    // do not line up, and the way time is carried between them is tested too.
    e.frames(frames, 16667);
    std::vector<glm::vec3> out;
    for (GameObject* o : boxes) {
        out.push_back(o->transform().position());
        const glm::quat q = o->transform().rotation();
        out.emplace_back(q.x, q.y, q.z);
    }
    return out;
}
} // namespace

TEST(PhysicsDeterminism, TwoEnginesSteppingTheSameSceneAgreeBitForBit) {
    Engine a, b;
    const std::vector<glm::vec3> pa = pile(a, 240), pb = pile(b, 240);
    ASSERT_EQ(pa.size(), pb.size());
    // Equality is exact because any difference in order or rounding would grow with each contact.
    // With two entries per box, index 2 * 29 is the last box's position.
    for (size_t i = 0; i < pa.size(); ++i) EXPECT_TRUE(pa[i] == pb[i]) << i;
    // The pile really moved and settled on the ground.
    EXPECT_LT(pa[2 * 29].y, 1.f + 29.f * 1.1f - 5.f);
}

TEST_F(Physics, ColliderMovedUnderABodyBecomesPartOfIt) {
    GameObject& b = ball("Ball", {0.f, 5.f, 0.f});
    GameObject& plate = e.createObject("Plate", scene);
    plate.transform().setPosition({3.f, 5.f, 0.f});
    // Without a body on itself or above it, the collider starts out as static geometry.
    auto& box = plate.AddComponent<BoxCollider>();
    steps(1);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    const float y = plate.transform().position().y;
    // By default setParent keeps the world pose, so the height noted before still serves as the
    // starting point.
    plate.transform().setParent(&b.transform());
    steps(10);
    EXPECT_EQ(box.attachedRigidbody(), b.GetComponent<Rigidbody>());
    EXPECT_LT(plate.transform().position().y, y - 0.1f) << "it falls with the body it joined";
    plate.transform().setParent(nullptr);
    steps(1);
    EXPECT_EQ(box.attachedRigidbody(), nullptr) << "and is static geometry again once it leaves";
}

// A static collider follows a move made by code, whether its own object, a parent or a
// grandparent moved, and whether something else read the new pose before the physics did.
TEST_F(Physics, StaticColliderFollowsMovesOfItselfOrAnyAncestor) {
    struct Case {
        const char* name;
        int depth;   // objects above the collider's
        int moved;   // 0: the collider's object, 1: its parent, 2: the grandparent
        bool readFirst;
    };
    const Case cases[] = {
        {"root itself", 0, 0, false},   {"root itself, read first", 0, 0, true},
        {"child itself", 1, 0, false},  {"parent", 1, 1, false},
        {"parent, read first", 1, 1, true}, {"grandparent", 2, 2, false},
        {"grandparent, read first", 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine eng;
        eng.log().setEcho(false);
        registerPhysicsTypes(eng.types());
        Scene& s = eng.adoptScene(std::make_unique<Scene>("test", 2, ""), true);
        std::vector<GameObject*> chain;
        // Makes depth + 1 objects, each the child of the one before, so the collider's object is
        // last.
        for (int i = 0; i <= c.depth; ++i)
            chain.push_back(&eng.createObject("link" + std::to_string(i), &s, chain.empty() ? nullptr : chain.back()));
        GameObject& box = *chain.back();
        box.AddComponent<BoxCollider>().size = {1.f, 1.f, 1.f};
        // Counts up from the end: depth 2 and moved 2 give index 0, the grandparent. A case must
        // keep moved no greater than depth, or the index would go negative.
        GameObject& mover = *chain[size_t(c.depth - c.moved)];
        // Looks straight down at the given x from y 5 to y -5. The scene has a single collider, so
        // any hit is the box.
        auto hitsAt = [&](float x) {
            RaycastHit hit;
            return PhysicsWorld::of(eng).Raycast({x, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f, hit);
        };
        eng.frame(Time::kFixedStepUs);
        ASSERT_TRUE(hitsAt(0.f));
        for (float x : {10.f, -4.f}) {  // twice: the second move comes after one was seen
            // Shifts the mover by what the box still lacks, so the box lands on x whichever link
            // moves: first by 10 - 0 = 10, then by -4 - 10 = -14.
            mover.transform().setPosition(mover.transform().position() + glm::vec3(x - box.transform().position().x, 0.f, 0.f));
            // The value is dropped; the call is there so that the new pose has been read before
            // physics looks for changes.
            if (c.readFirst) (void)box.transform().position();
            eng.frame(Time::kFixedStepUs);
            EXPECT_TRUE(hitsAt(x)) << "at " << x;
            // Checks the place just left: 0 after the move to 10, and 10 after the move to -4.
            EXPECT_FALSE(hitsAt(x == 10.f ? 0.f : 10.f)) << "left behind at the old place";
        }
    }
}
